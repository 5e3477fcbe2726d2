// The board's per-frame step while a finger drags across a blank 1024 x 576 sheet: the dab at the
// new position, the line of dabs back to the previous one, and the upload of the changed rows, at
// brush sizes 8 and 40; a whole board frame drawn, fitted and zoomed in; and the frame that
// autosaves the picture into a real store on disk, beside a plain frame. Each frame is reported
// beside a memcpy of the canvas in the same run.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <memory>

#include "backend/sdl/OffscreenDrawer.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/BenchFolder.h"
#include "bench/MemcpyReference.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceBacking.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "platform/Services.h"
#include "shell/MusicController.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

constexpr size_t kCanvasBytes = size_t{1024} * 576 * 4;

class NoStorage : public PreferenceBacking {
public:
    PreferenceIndex Open() override { return {{}, StorageAccess::Writable}; }
    std::optional<PreferenceValue> Read(std::string_view) override { return std::nullopt; }
    bool Store(std::span<const PreferenceChange>) override { return true; }
};

class SilentAudio : public Audio {
public:
    float ListenerVolume() const override { return volume_; }
    void SetListenerVolume(float volume) override { volume_ = volume; }
    void PlayOneShot(const AudioClip&) override {}
    void PlayLoop(const AudioClip&) override {}

private:
    float volume_ = 1.0f;
};

class NoDrawing : public FrameDrawer {
public:
    void Draw(DrawList&) override {}
    bool ReadFrame(RenderTarget&) override { return false; }
    void Present() override {}
};

// An opaque square picture, like a sticker or the spray shape at their delivered sizes.
std::shared_ptr<Texture> Picture(int size) {
    auto picture = std::make_shared<Texture>(size, size);
    std::fill(picture->Bytes().begin(), picture->Bytes().end(), uint8_t{200});
    picture->Commit();
    return picture;
}

// A board scene, by default at screen size = canvas size, with one brush size to choose; frames
// go to `drawing` (nothing drawn when null) and its preferences nowhere unless it is given a backing.
struct RigScreen {
    int width = 1024;
    int height = 576;
};

struct BoardRig {
    explicit BoardRig(int brushSize, FrameDrawer* drawing = nullptr, RigScreen screen = {},
                      std::unique_ptr<PreferenceBacking> backing = std::make_unique<NoStorage>())
        : preferences(std::move(backing)), engine({screen.width, screen.height, 1}),
          drawer(drawing != nullptr ? *drawing : noDrawing) {
        engine.SetCompressor(&compressor);
        engine.SetPreferences(&preferences);
        engine.SetAudio(&audio);
        engine.RegisterScene("Bench", [this, brushSize, screen](SceneControl& scenes, const Services&) {
            SceneObject& cameraObject = scenes.CreateObject("Main Camera");
            cameraObject.GetTransform().localPosition = {static_cast<float>(screen.width) * 0.5f,
                                                         static_cast<float>(screen.height) * 0.5f, -10};
            auto& camera = cameraObject.Add<Camera>();
            camera.isMain = true;
            camera.orthographicSize = static_cast<float>(screen.height) * 0.5f;
            SceneObject& board = scenes.CreateObject("PaintingBoard");
            board.Add<MeshHolder>();
            board.Add<MeshRenderer>().material =
                std::make_shared<Material>(std::vector<std::string>{"_MainTex"});
            board.Add<MeshCollider>();
            manager = &board.Add<ColoringBookManager>();
            manager->paintColors = {{255, 0, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
            manager->brushesSize = {brushSize, brushSize, brushSize};
            // The scene owes the board one size button per size and a bucket button.
            for (int i = 0; i < 3; ++i) {
                SceneObject& button = scenes.CreateObject("SizeButton");
                button.Add<UiImage>();
                manager->buttonBrushesSize.push_back(&button.Add<UiButton>());
            }
            manager->themes = {{1, 1, 1, 1}};
            manager->stickers = {Picture(256)};
            manager->sprayModeBrush = Picture(128);
            manager->mainCamera = &camera;
        });
        ColoringBookManager::maskTexIndex = -1;
        ColoringBookManager::ID = "bench";
        engine.LoadSceneNow(0);
        engine.RunFrame({}, 1.0 / 60.0, drawer);
    }
    void Frame(const PointerState& pointer, double seconds = 1.0 / 60.0) {
        engine.RunFrame(pointer, seconds, drawer);
    }

    ZstdCompressor compressor;
    PreferenceCache preferences;
    SilentAudio audio;
    NoDrawing noDrawing;
    Engine engine;
    FrameDrawer& drawer;
    ColoringBookManager* manager = nullptr;
};

// One held frame of a drag that moves 3 brush radii per frame, so every frame also draws a line.
void BM_DragFrame(benchmark::State& state) {
    const int brushSize = static_cast<int>(state.range(0));
    BoardRig rig(brushSize);
    const float step = 3.0f * static_cast<float>(brushSize);
    float x = 100.0f;
    float y = 100.0f;
    rig.Frame({true, true, false, {x, y}});
    for (auto _ : state) {
        x += step;
        if (x > 924.0f) {
            x = 100.0f;
            y = y > 450.0f ? 100.0f : y + static_cast<float>(brushSize);
        }
        rig.Frame({false, true, false, {x, y}});
    }
    bench::ReportBesideMemcpy(state, kCanvasBytes);
}
BENCHMARK(BM_DragFrame)->Arg(8)->Arg(40)->Unit(benchmark::kMicrosecond);

// One frame of the board on a 1280 x 720 screen (the canvas 1.25 times enlarged when fitted),
// drawn by the offscreen drawer while a finger paints (so the canvas is uploaded and the frame drawn
// anew each time), at zoom 1x (fitted), 2x and 8x. A zoomed frame draws the canvas rectangle that
// shows, so it should cost no more than the fitted one.
void BM_ZoomedBoardFrame(benchmark::State& state) {
    const auto zoom = static_cast<float>(state.range(0));
    OffscreenDrawer offscreen(1280, 720);
    BoardRig rig(8, &offscreen, {1280, 720});
    const auto fingers = [](float distance, TouchPhase phase) {
        return std::vector<TouchPoint>{{0, {640.0f - distance * 0.5f, 360.0f}, phase},
                                       {1, {640.0f + distance * 0.5f, 360.0f}, phase}};
    };
    rig.engine.RunFrame({}, fingers(100.0f, TouchPhase::Down), 1.0 / 60.0, rig.drawer);
    rig.engine.RunFrame({}, fingers(100.0f * zoom, TouchPhase::Held), 1.0 / 60.0, rig.drawer);
    rig.engine.RunFrame({}, fingers(100.0f * zoom, TouchPhase::Up), 1.0 / 60.0, rig.drawer);
    if (std::abs(rig.manager->Zoom() - zoom) > 1e-3f) {
        state.SkipWithError("the pinch did not reach the zoom");
        return;
    }
    float x = 300.0f;
    rig.Frame({true, true, false, {x, 300.0f}});
    for (auto _ : state) {
        x = x > 700.0f ? 300.0f : x + 2.0f;
        rig.Frame({false, true, false, {x, 300.0f}});
    }
    bench::ReportBesideMemcpy(state, kCanvasBytes);
}
BENCHMARK(BM_ZoomedBoardFrame)->Arg(1)->Arg(2)->Arg(8)->Unit(benchmark::kMicrosecond);

// One stamp frame of a tool at the largest brush size (30): a press, which for the spray rebuilds its
// stamp (copy, scale, flip, rotation) and for the sticker stamps the prepared 150 x 150 picture.
void StampFrame(benchmark::State& state, void (ColoringBookManager::*choose)()) {
    BoardRig rig(30);
    (rig.manager->*choose)();
    float x = 200.0f;
    for (auto _ : state) {
        x = x > 800.0f ? 200.0f : x + 7.0f;
        rig.Frame({true, true, false, {x, 300.0f}});
        state.PauseTiming();
        rig.Frame({false, false, true, {x, 300.0f}}); // the release frame records a snapshot
        state.ResumeTiming();
    }
    bench::ReportBesideMemcpy(state, kCanvasBytes);
}
void BM_SprayStamp(benchmark::State& state) {
    StampFrame(state, &ColoringBookManager::OnSprayButtonClicked);
}
void BM_StickerStamp(benchmark::State& state) {
    StampFrame(state, &ColoringBookManager::OnStickerButtonClicked);
}
BENCHMARK(BM_SprayStamp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StickerStamp)->Unit(benchmark::kMicrosecond);

// Times every frame of the loop and keeps the longest, in milliseconds: a frame past 16.7 ms
// is a dropped frame at 60 Hz, however fast the mean one is.
class LongestFrame {
public:
    template <typename Body> void Time(bench::BesideMemcpy& timing, Body&& body) {
        const auto start = std::chrono::steady_clock::now();
        timing.Time(body);
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        longest_ = std::max(longest_, spent.count());
    }
    void Report(benchmark::State& state) const { state.counters["longest_ms"] = longest_; }

private:
    double longest_ = 0.0;
};

// The frame that autosaves: a dab at a new place (press and release, not timed), then one frame
// that completes the quiet time, so it encodes the canvas and flushes it into an SQLite store on
// this disk (zstd, synchronous=FULL), as the app does. The board opens a busy stored picture, the
// slowest kind to compress.
void BM_AutosaveFrame(benchmark::State& state) {
    bench::BenchFolder folder;
    ZstdCompressor storeCompressor;
    {
        PreferenceCache stored(
            std::make_unique<SqlitePreferenceFile>(folder.Path(), storeCompressor, nullptr));
        stored.SetString("bench", EncodeBase64(samples::BusyPicture().pixels));
        stored.Flush();
    }
    BoardRig rig(8, nullptr, {},
                 std::make_unique<SqlitePreferenceFile>(folder.Path(), storeCompressor, nullptr));
    bench::BesideMemcpy timing(kCanvasBytes);
    LongestFrame longest;
    float x = 100.0f;
    for (auto _ : state) {
        state.PauseTiming();
        x = x > 900.0f ? 100.0f : x + 40.0f;
        rig.Frame({true, true, false, {x, 300.0f}});
        rig.Frame({false, false, true, {x, 300.0f}});
        state.ResumeTiming();
        longest.Time(timing, [&] { rig.Frame({}, ColoringBookManager::kAutosaveQuietSeconds); });
        if (rig.preferences.PendingChanges() != 0 || !rig.preferences.HasKey("bench")) {
            state.SkipWithError("the frame did not store the picture");
        }
    }
    timing.Report(state);
    longest.Report(state);
}
BENCHMARK(BM_AutosaveFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: a frame of the same board with nothing to paint and nothing to store.
void BM_PlainFrame(benchmark::State& state) {
    BoardRig rig(8);
    bench::BesideMemcpy timing(kCanvasBytes);
    LongestFrame longest;
    for (auto _ : state) {
        longest.Time(timing, [&] { rig.Frame({}); });
    }
    timing.Report(state);
    longest.Report(state);
}
BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
