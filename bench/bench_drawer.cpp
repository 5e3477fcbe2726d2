// The SDL frame drawer on the offscreen software renderer: uploading the rows a stroke changed,
// drawing a whole board-like frame (fitted, and zoomed in), recognising an unchanged frame, and
// reading a frame back.
// Each figure sits beside a memcpy of the bytes it moves ("x_memcpy": how many memcpy times).
// The board drag frame (a stroke changing the canvas every frame) is drawn at 1280x720 and
// 1920x1080 offscreen and in a window with each renderer SDL offers there; it reports `figure`
// (one frame, us) beside `reference` (a memcpy of the frame, us) and their `ratio`.
#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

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

std::shared_ptr<Texture> Picture(int width, int height, uint8_t alpha,
                                 FilterMode filter = FilterMode::Point) {
    auto texture = std::make_shared<Texture>(width, height);
    uint32_t x = 12345;
    std::span<uint8_t> bytes = texture->Bytes();
    for (size_t i = 0; i < bytes.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        bytes[i] = i % 4 == 3 ? alpha : static_cast<uint8_t>(x >> 24);
    }
    texture->SetFilter(filter);
    texture->Commit();
    return texture;
}

// The board scene's shape: canvas and outline over the whole screen, then 30 icons on panels. The
// canvas is point-sampled; the outline and icons are `overlays` (bilinear on the board itself).
DrawList BoardFrame(const std::shared_ptr<Texture>& canvas, int width = kScreenWidth,
                    int height = kScreenHeight, FilterMode overlays = FilterMode::Point) {
    DrawList list;
    list.width = width;
    list.height = height;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    list.items.push_back(RectItem({0, 0, w, h}, canvas));
    list.items.push_back(RectItem({0, 0, w, h}, Picture(kCanvasWidth, kCanvasHeight, 0, overlays)));
    const auto icon = Picture(96, 96, 200, overlays);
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

// One drag frame: the stroke paints 24 more rows, a little further down the canvas each frame.
void PaintStroke(Texture& canvas, int frame) {
    constexpr int kRows = 24;
    ChangeRows(canvas, (frame * 7) % (kCanvasHeight - kRows), kRows, static_cast<uint8_t>(frame));
}

// Times `frame` (one drawn frame) and reports it beside a memcpy of a width x height frame.
template <typename Frame> void DragFrames(benchmark::State& state, int width, int height, Frame&& frame) {
    const size_t bytes = size_t(width) * size_t(height) * 4;
    std::chrono::duration<double> spent{};
    int64_t count = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        frame(static_cast<int>(count));
        spent += std::chrono::steady_clock::now() - start;
        ++count;
    }
    const double figure = count > 0 ? spent.count() / double(count) * 1e6 : 0.0;
    const double reference = bench::MemcpySeconds(bytes) * 1e6;
    state.counters["figure"] = figure;
    state.counters["reference"] = reference;
    state.counters["ratio"] = figure / reference;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Args: the screen's width and height.
void BM_BoardDragFrame(benchmark::State& state) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    OffscreenDrawer drawer(width, height);
    auto canvas = Picture(kCanvasWidth, kCanvasHeight, 255);
    DrawList list = BoardFrame(canvas, width, height, FilterMode::Bilinear);
    drawer.Draw(list);
    DragFrames(state, width, height, [&](int frame) {
        PaintStroke(*canvas, frame);
        drawer.Draw(list);
    });
}
BENCHMARK(BM_BoardDragFrame)->Args({1280, 720})->Args({1920, 1080})->ArgNames({"w", "h"});

// A window of SDL's video driver with a renderer of `flags`, or nothing when there is none.
struct BenchWindow {
    BenchWindow(int width, int height, Uint32 flags)
        : window(SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_SHOWN)),
          renderer(window != nullptr ? SDL_CreateRenderer(window, -1, flags) : nullptr) {
        SDL_RendererInfo info{};
        if (renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_ACCELERATED) != 0) {
            softwareGl = SoftwareGl(info);
            accelerated = !softwareGl;
        }
    }
    // An OpenGL renderer on Mesa's software rasteriser calls itself accelerated but is not a GPU.
    static bool SoftwareGl(const SDL_RendererInfo& info) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const std::string name = info.name;
        if (name.rfind("opengl", 0) != 0 || getString == nullptr || getString(kGlRenderer) == nullptr) {
            return false;
        }
        const std::string gl = reinterpret_cast<const char*>(getString(kGlRenderer));
        return gl.find("llvmpipe") != std::string::npos || gl.find("softpipe") != std::string::npos;
    }
    ~BenchWindow() {
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    BenchWindow(BenchWindow&&) = delete;
    BenchWindow& operator=(BenchWindow&&) = delete;
    SDL_Window* window;
    SDL_Renderer* renderer;
    bool accelerated = false; // a GPU's
    bool softwareGl = false;  // OpenGL drawn by the CPU
};

// Args: the window's width and height; the frame is drawn and presented.
void WindowDragFrame(benchmark::State& state, Uint32 flags) {
    const int width = int(state.range(0));
    const int height = int(state.range(1));
    BenchWindow window(width, height, flags);
    SdlFrameDrawer drawer(window.renderer, width, height);
    auto canvas = Picture(kCanvasWidth, kCanvasHeight, 255);
    DrawList list = BoardFrame(canvas, width, height, FilterMode::Bilinear);
    drawer.Draw(list);
    drawer.Present();
    DragFrames(state, width, height, [&](int frame) {
        PaintStroke(*canvas, frame);
        drawer.Draw(list);
        drawer.Present();
    });
}

// The window benchmarks are registered only for the renderers this machine has: none without a
// video driver, no GPU one where SDL offers no accelerated renderer.
void RegisterWindowBenchmarks() {
    // As the app's window: a software renderer sends changed rows to the display itself.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_drawer: no video driver (%s): window benchmarks skipped\n",
                     SDL_GetError());
        return;
    }
    benchmark::RegisterBenchmark(
        "BM_BoardDragFrameWindow/software",
        [](benchmark::State& state) { WindowDragFrame(state, SDL_RENDERER_SOFTWARE); })
        ->Args({1280, 720})
        ->Args({1920, 1080})
        ->ArgNames({"w", "h"});
    const BenchWindow probe(64, 64, SDL_RENDERER_ACCELERATED);
    if (probe.softwareGl) {
        // The accelerated path (changed rows sent to a texture, the texture presented) with the GPU's
        // work done by Mesa on the CPU: the GPU figure is at most this, less the rasteriser's copy.
        benchmark::RegisterBenchmark(
            "BM_BoardDragFrameWindow/gl_software",
            [](benchmark::State& state) { WindowDragFrame(state, SDL_RENDERER_ACCELERATED); })
            ->Args({1280, 720})
            ->ArgNames({"w", "h"});
    }
    if (!probe.accelerated) {
        std::fprintf(stderr, "bench_drawer: SDL offers no GPU renderer here: GPU benchmark skipped\n");
        return;
    }
    benchmark::RegisterBenchmark(
        "BM_BoardDragFrameWindow/gpu",
        [](benchmark::State& state) { WindowDragFrame(state, SDL_RENDERER_ACCELERATED); })
        ->Args({1280, 720})
        ->ArgNames({"w", "h"});
}

} // namespace
} // namespace quillory

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    quillory::RegisterWindowBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SDL_Quit();
    return 0;
}
