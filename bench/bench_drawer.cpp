// The SDL frame drawer on the offscreen software renderer: uploading the rows a stroke changed,
// drawing a whole board-like frame (fitted, and zoomed in), recognising an unchanged frame, and
// reading a frame back.
// Each figure sits beside a memcpy of the bytes it moves ("x_memcpy": how many memcpy times).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

#include "backend/sdl/OffscreenDrawer.h"
#include "bench/MemcpyReference.h"
#include "tests/support/DrawItems.h"

namespace quillory {
namespace {

using samples::RectItem;

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 576;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr size_t kCanvasRowBytes = size_t{kCanvasWidth} * 4;
constexpr size_t kScreenBytes = size_t{kScreenWidth} * kScreenHeight * 4;

std::shared_ptr<Texture> Picture(int width, int height, uint8_t alpha) {
    auto texture = std::make_shared<Texture>(width, height);
    uint32_t x = 12345;
    std::span<uint8_t> bytes = texture->Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = i % 4 == 3 ? alpha : static_cast<uint8_t>(x >> 24);
    }
    texture->SetFilter(FilterMode::Point);
    texture->Commit();
    return texture;
}

// The board scene's shape: canvas and outline over the whole screen, then 30 icons on panels.
DrawList BoardFrame(const std::shared_ptr<Texture>& canvas) {
    DrawList list;
    list.width = kScreenWidth;
    list.height = kScreenHeight;
    list.items.push_back(RectItem({0, 0, kScreenWidth, kScreenHeight}, canvas));
    list.items.push_back(
        RectItem({0, 0, kScreenWidth, kScreenHeight}, Picture(kCanvasWidth, kCanvasHeight, 0)));
    const auto icon = Picture(96, 96, 200);
    for (int i = 0; i < 30; ++i) {
        const int column = i % 10;
        const int row = i / 10;
        const float x = static_cast<float>(column) * 120.0f + 20.0f;
        const float y = static_cast<float>(row) * 120.0f + 20.0f;
        list.items.push_back(RectItem({x - 6, y - 6, 96, 96}, nullptr, {0.8f, 0.8f, 0.85f, 1.0f}));
        list.items.push_back(RectItem({x, y, 84, 84}, icon));
    }
    return list;
}

void ChangeRows(Texture& texture, int first, int count, uint8_t value) {
    std::span<uint8_t> bytes = texture.Bytes();
    std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(size_t(first) * kCanvasRowBytes),
                size_t(count) * kCanvasRowBytes, value);
    texture.CommitRows(first, first + count);
}

// Arg: rows changed per frame. The canvas is drawn onto a tiny frame, so uploading dominates.
void BM_CanvasRowUpload(benchmark::State& state) {
    const int rows = int(state.range(0));
    OffscreenDrawer drawer(16, 9);
    auto canvas = Picture(kCanvasWidth, kCanvasHeight, 255);
    DrawList list;
    list.width = 16;
    list.height = 9;
    list.items.push_back(RectItem({0, 0, 16, 9}, canvas));
    drawer.Draw(list);
    bench::BesideMemcpy reference(size_t(rows) * kCanvasRowBytes);
    uint8_t value = 0;
    for (auto _ : state) {
        ChangeRows(*canvas, std::min(200, kCanvasHeight - rows), rows, ++value);
        reference.Time([&] { drawer.Draw(list); });
    }
    reference.Report(state);
}
BENCHMARK(BM_CanvasRowUpload)->Arg(24)->Arg(96)->Arg(kCanvasHeight);

void BM_BoardFrameDrawn(benchmark::State& state) {
    OffscreenDrawer drawer(kScreenWidth, kScreenHeight);
    auto canvas = Picture(kCanvasWidth, kCanvasHeight, 255);
    DrawList list = BoardFrame(canvas);
    bench::BesideMemcpy reference(kScreenBytes);
    uint8_t value = 0;
    for (auto _ : state) {
        ChangeRows(*canvas, 300, 24, ++value); // a stroke's worth of rows, so the frame is drawn
        reference.Time([&] { drawer.Draw(list); });
    }
    reference.Report(state);
}
BENCHMARK(BM_BoardFrameDrawn);

// The canvas item of a board frame zoomed in `zoom` times about the screen's centre, the way it
// is drawn: the texels that show onto the whole screen. `Scaled` instead draws the whole texture
// scaled up and clipped to the screen, the way a zoom without the source rectangle would.
enum class ZoomedDraw { SourceRectangle, Scaled };

DrawList ZoomedBoardFrame(const std::shared_ptr<Texture>& canvas, float zoom, ZoomedDraw how) {
    DrawList list = BoardFrame(canvas);
    const float share = 1.0f / zoom;
    const float low = 0.5f - share * 0.5f;
    const float w = kScreenWidth * zoom;
    const float h = kScreenHeight * zoom;
    for (size_t i = 0; i < 2; ++i) { // the canvas and the outline over it
        DrawItem& item = list.items[i];
        if (how == ZoomedDraw::SourceRectangle) {
            for (DrawVertex& v : item.vertices) {
                v.uv = {low + v.uv.x * share, low + v.uv.y * share};
            }
        } else {
            item = RectItem({(kScreenWidth - w) * 0.5f, (kScreenHeight - h) * 0.5f, w, h}, item.texture);
            item.clipped = true;
            item.clip = {0, 0, kScreenWidth, kScreenHeight};
        }
    }
    return list;
}

// Arg: the zoom. Beside BM_BoardFrameDrawn, the same frame fitted.
void ZoomedFrame(benchmark::State& state, ZoomedDraw how) {
    OffscreenDrawer drawer(kScreenWidth, kScreenHeight);
    auto canvas = Picture(kCanvasWidth, kCanvasHeight, 255);
    DrawList list = ZoomedBoardFrame(canvas, static_cast<float>(state.range(0)), how);
    bench::BesideMemcpy reference(kScreenBytes);
    uint8_t value = 0;
    for (auto _ : state) {
        ChangeRows(*canvas, 300, 24, ++value);
        reference.Time([&] { drawer.Draw(list); });
    }
    reference.Report(state);
}
void BM_ZoomedBoardFrameDrawn(benchmark::State& state) {
    ZoomedFrame(state, ZoomedDraw::SourceRectangle);
}
void BM_ZoomedBoardFrameScaledWhole(benchmark::State& state) {
    ZoomedFrame(state, ZoomedDraw::Scaled);
}
BENCHMARK(BM_ZoomedBoardFrameDrawn)->Arg(2)->Arg(8);
BENCHMARK(BM_ZoomedBoardFrameScaledWhole)->Arg(2)->Arg(8);

// A board frame drawn once, for what follows a frame.
struct DrawnBoard {
    DrawnBoard() { drawer.Draw(list); }
    OffscreenDrawer drawer{kScreenWidth, kScreenHeight};
    DrawList list = BoardFrame(Picture(kCanvasWidth, kCanvasHeight, 255));
};

void BM_BoardFrameUnchanged(benchmark::State& state) {
    DrawnBoard board;
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        reference.Time([&] { board.drawer.Draw(board.list); });
    }
    reference.Report(state);
}
BENCHMARK(BM_BoardFrameUnchanged);

void BM_ReadFrame(benchmark::State& state) {
    DrawnBoard board;
    RenderTarget frame;
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        reference.Time([&] {
            board.drawer.ReadFrame(frame);
            benchmark::ClobberMemory();
        });
    }
    reference.Report(state);
}
BENCHMARK(BM_ReadFrame);
BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyScreenFrame")->Arg(int64_t{kScreenBytes});

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
