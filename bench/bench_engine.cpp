// The engine's own costs: resampling pictures (CopyTexture's work), reading a target back, a
// frame of a typical scene with nothing to do, a frame of a menu with two carousels (at rest,
// dragged, gliding), a board ray cast and a UI hit query. Byte-moving
// figures sit beside a memcpy of the same bytes ("x_memcpy"); the frame figures beside a memcpy of
// the screen's RGBA frame, the cheapest thing a drawer does with it.
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

#include "bench/MemcpyReference.h"
#include "engine/CpuGraphics.h"
#include "engine/Engine.h"
#include "engine/PixelScaling.h"

namespace quillory {
namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 576;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr size_t kScreenBytes = size_t{kScreenWidth} * kScreenHeight * 4;

std::vector<uint8_t> Noise(size_t bytes) {
    std::vector<uint8_t> out(bytes);
    uint32_t x = 12345;
    for (uint8_t& b : out) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(x >> 24);
    }
    return out;
}

// Args: source width, source height, target width, target height, filter (0 point, 1 bilinear).
void BM_ScalePixels(benchmark::State& state) {
    const int sw = int(state.range(0));
    const int sh = int(state.range(1));
    const int tw = int(state.range(2));
    const int th = int(state.range(3));
    const FilterMode filter = state.range(4) == 0 ? FilterMode::Point : FilterMode::Bilinear;
    const std::vector<uint8_t> source = Noise(size_t(sw) * size_t(sh) * 4);
    std::vector<uint8_t> target(size_t(tw) * size_t(th) * 4);
    bench::BesideMemcpy reference(target.size());
    for (auto _ : state) {
        reference.Time([&] {
            ScalePixels({source, sw, sh, 4}, {target, tw, th, 4}, filter);
            benchmark::ClobberMemory();
        });
    }
    state.SetLabel(filter == FilterMode::Point ? "point" : "bilinear");
    reference.Report(state);
}
BENCHMARK(BM_ScalePixels)
    ->Args({kCanvasWidth, kCanvasHeight, kCanvasWidth, kCanvasHeight, 1})
    ->Args({kCanvasWidth, kCanvasHeight, 512, 288, 0})
    ->Args({kCanvasWidth, kCanvasHeight, 512, 288, 1})
    ->Args({512, 288, kCanvasWidth, kCanvasHeight, 0})
    ->Args({512, 288, kCanvasWidth, kCanvasHeight, 1})
    ->Args({256, 256, 64, 64, 1})
    ->Args({128, 128, 16, 16, 1});
BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyCanvas")->Arg(int64_t{kCanvasWidth} * kCanvasHeight * 4);

// The readable copy of a picture: copy onto a temporary target, then read it back into a texture.
void BM_DuplicateThroughTarget(benchmark::State& state) {
    CpuGraphics graphics(kScreenWidth, kScreenHeight);
    Texture source(kCanvasWidth, kCanvasHeight);
    source.LoadRawBytes(Noise(source.Bytes().size()));
    Texture copy(kCanvasWidth, kCanvasHeight);
    bench::BesideMemcpy reference(source.Bytes().size());
    for (auto _ : state) {
        reference.Time([&] {
            auto target = graphics.AcquireTemporaryTarget(kCanvasWidth, kCanvasHeight, DepthBuffer::None);
            graphics.CopyTexture(source, *target);
            graphics.SetActiveTarget(target);
            graphics.ReadPixels({0, 0, kCanvasWidth, kCanvasHeight}, copy, 0, 0);
            graphics.SetActiveTarget(nullptr);
            graphics.ReleaseTemporaryTarget(std::move(target));
            benchmark::ClobberMemory();
        });
    }
    reference.Report(state);
}
BENCHMARK(BM_DuplicateThroughTarget);

class NullDrawer : public FrameDrawer {
public:
    void Draw(DrawList& list) override { benchmark::DoNotOptimize(list.items.data()); }
    bool ReadFrame(RenderTarget&) override { return false; }
    void Present() override {}
};

class Ticker : public Component {
public:
    void OnFrame() override { ++frames; }
    void OnLateFrame() override { benchmark::DoNotOptimize(frames); }
    int frames = 0;
};

// A menu-sized scene: a camera, a board quad, an event system and `images` UI images in rows of
// ten under panels, each with a component that is called every frame.
void BuildScene(SceneControl& scenes, int images) {
    auto& camera = scenes.CreateObject("camera").Add<Camera>();
    camera.isMain = true;
    SceneObject& board = scenes.CreateObject("board");
    auto& holder = board.Add<MeshHolder>();
    holder.mesh->vertices = {{-9, -5, 1}, {-9, 5, 1}, {9, 5, 1}, {9, -5, 1}};
    holder.mesh->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    holder.mesh->triangles = {0, 1, 2, 0, 2, 3};
    board.Add<MeshCollider>().sharedMesh = holder.mesh;
    auto& renderer = board.Add<MeshRenderer>();
    renderer.material = std::make_shared<Material>(std::vector<std::string>{"_MainTex"});
    renderer.material->SetTexture("_MainTex", std::make_shared<Texture>(kCanvasWidth, kCanvasHeight));
    scenes.CreateObject("events").Add<EventSystem>();
    SceneObject* panel = nullptr;
    for (int i = 0; i < images; ++i) {
        if (i % 10 == 0) {
            panel = &scenes.CreateObject("panel");
            panel->Add<UiRect>().size = {1000, 100};
        }
        SceneObject& item = scenes.CreateObject("item", panel);
        item.Add<UiRect>().position = {float(i % 10) * 100.0f - 450.0f, 0};
        item.Add<UiImage>();
        item.Add<Ticker>();
    }
}

void BM_IdleFrame(benchmark::State& state) {
    Engine engine({kScreenWidth, kScreenHeight, 1});
    const int images = int(state.range(0));
    engine.RegisterScene("menu",
                         [images](SceneControl& scenes, const Services&) { BuildScene(scenes, images); });
    engine.LoadSceneNow("menu");
    NullDrawer drawer;
    const PointerState held{false, true, false, {640, 360}};
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        reference.Time([&] { engine.RunFrame(held, 1.0 / 60.0, drawer); });
    }
    reference.Report(state);
}
BENCHMARK(BM_IdleFrame)->Arg(20)->Arg(100)->Arg(400);
BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyScreen")->Arg(int64_t{kScreenBytes});

// Two carousels as the main menu has them: a one-tile window with a scroll view, a strip with a
// one-row grid, and 12 tiles, each a button with a picture and an outline over it.
std::vector<ScrollView*> BuildCarousels(SceneControl& scenes) {
    scenes.CreateObject("events").Add<EventSystem>();
    std::vector<ScrollView*> views;
    for (int list = 0; list < 2; ++list) {
        SceneObject& window = scenes.CreateObject("window");
        auto& windowRect = window.Add<UiRect>();
        windowRect.size = {512, 288};
        windowRect.position = {0, list == 0 ? 180.0f : -180.0f};
        auto& view = window.Add<ScrollView>();
        view.vertical = false;
        SceneObject& strip = scenes.CreateObject("strip", &window);
        view.content = &strip;
        strip.Add<UiRect>().size = {512 * 12 - 50 * 11, 288};
        auto& grid = strip.Add<GridLayout>();
        grid.cellSize = {512, 288};
        grid.spacing = {-50, 0};
        grid.startAxis = GridAxis::Vertical;
        grid.constraint = GridConstraint::FixedRowCount;
        for (int i = 0; i < 12; ++i) {
            SceneObject& tile = scenes.CreateObject("tile", &strip);
            tile.Add<UiRect>();
            tile.Add<UiImage>();
            tile.Add<UiButton>();
            tile.GetTransform().localScale = {i == 0 ? 1.2f : 0.5f, i == 0 ? 1.2f : 0.5f, 1.0f};
            SceneObject& outline = scenes.CreateObject("outline", &tile);
            outline.Add<UiRect>().size = {512, 288};
            outline.Add<UiImage>().raycastTarget = false;
        }
        views.push_back(&view);
    }
    return views;
}

enum class MenuMotion { AtRest, Dragged, Gliding };

// Arg: 0 at rest with the pointer up, 1 the top carousel dragged to and fro, 2 it gliding.
void BM_CarouselMenuFrame(benchmark::State& state) {
    Engine engine({kScreenWidth, kScreenHeight, 1});
    std::vector<ScrollView*> views;
    engine.RegisterScene("menu",
                         [&views](SceneControl& scenes, const Services&) { views = BuildCarousels(scenes); });
    engine.LoadSceneNow("menu");
    NullDrawer drawer;
    const auto motion = static_cast<MenuMotion>(state.range(0));
    const Vec2 onTop{640, 540};
    if (motion == MenuMotion::Dragged) {
        engine.RunFrame({true, true, false, onTop}, 1.0 / 60.0, drawer);
    }
    UiRect& strip = *views[0]->content->Get<UiRect>();
    bool right = false;
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        PointerState pointer{};
        if (motion == MenuMotion::Dragged) {
            right = !right;
            pointer = {false, true, false, onTop + Vec2{right ? 30.0f : -30.0f, 0.0f}};
        } else if (motion == MenuMotion::Gliding) {
            strip.position = {};
            views[0]->velocity = {600, 0};
        }
        reference.Time([&] { engine.RunFrame(pointer, 1.0 / 60.0, drawer); });
    }
    state.SetLabel(motion == MenuMotion::AtRest    ? "at rest"
                   : motion == MenuMotion::Dragged ? "dragged"
                                                   : "gliding");
    reference.Report(state);
}
BENCHMARK(BM_CarouselMenuFrame)->Arg(0)->Arg(1)->Arg(2);

void BM_BoardRaycast(benchmark::State& state) {
    Engine engine({kScreenWidth, kScreenHeight, 1});
    engine.RegisterScene("menu", [](SceneControl& scenes, const Services&) { BuildScene(scenes, 100); });
    engine.LoadSceneNow("menu");
    Physics& physics = *engine.GetServices().physics;
    RaycastHit hit;
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        reference.Time([&] {
            benchmark::DoNotOptimize(physics.Raycast({{1.5f, 2.5f, 0.3f}, {0, 0, 1}}, hit, 1e9f, 1));
        });
    }
    reference.Report(state);
}
BENCHMARK(BM_BoardRaycast);

void BM_ElementsUnder(benchmark::State& state) {
    Engine engine({kScreenWidth, kScreenHeight, 1});
    engine.RegisterScene("menu", [](SceneControl& scenes, const Services&) { BuildScene(scenes, 100); });
    engine.LoadSceneNow("menu");
    UiQuery& ui = *engine.GetServices().ui;
    bench::BesideMemcpy reference(kScreenBytes);
    for (auto _ : state) {
        reference.Time([&] { benchmark::DoNotOptimize(ui.ElementsUnder({640, 360})); });
    }
    reference.Report(state);
}
BENCHMARK(BM_ElementsUnder);

} // namespace
} // namespace quillory
BENCHMARK_MAIN();
