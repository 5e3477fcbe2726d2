// The main menu as a child meets it: the scene built and its first frame drawn (offscreen, SDL's
// software renderer), with no stored pictures, with 24 (every colouring page and painting sheet)
// on the first visit of a run, and on the way back from the board with 24 stored (the open
// picture decoded again, the other 23 from the thumbnail caches). Each figure sits beside a
// memcpy of one thumbnail's bytes (2,359,296) measured in this run ("x_memcpy"); "frames_60hz" is
// the time in 60 Hz frames (16.7 ms each), the budget a child notices: two for the menu with 24
// pictures, one for a return. Pictures come from memory ("memory") or from the PNG files as the
// app loads them ("png"), which adds the pages' and icons' decoding to every menu visit.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "backend/sdl/OffscreenDrawer.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "bench/MemcpyReference.h"
#include "board/Base64.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/Content.h"
#include "scenes/MainScene.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr size_t kThumbnailBytes = size_t{1024} * 576 * 4;
constexpr double kFrame60Hz = 1.0 / 60.0;
constexpr int kColouringPages = static_cast<int>(content::kPages.size());

enum class Pictures { Memory, Png };
enum class Visit { FirstOfTheRun, ReturnFromBoard };

// Every picture once, kept: what an asset cache in front of the PNG loader would hand out.
class MemoryAssets : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        auto& texture = textures_[std::string(path)];
        if (texture == nullptr) {
            texture = std::make_shared<Texture>(path.starts_with("pages/") ? 1024 : 128,
                                                path.starts_with("pages/") ? 576 : 128);
            texture->Commit();
        }
        return texture;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view) override { return nullptr; }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// A painted canvas: a white sheet with a coloured band, different for every picture.
std::string Record(int seed) {
    std::vector<uint8_t> canvas(kThumbnailBytes, 255);
    for (size_t i = 0; i < canvas.size(); i += 4) {
        if ((i / 4 / 1024) % 97 < 40) {
            canvas[i] = static_cast<uint8_t>(seed * 37);
            canvas[i + 1] = static_cast<uint8_t>(seed * 11 + 60);
        }
    }
    return EncodeBase64(canvas);
}

std::string AssetFolder() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// The menu scene in an engine of its own, with `stored` pictures in the preference store.
class MenuSession {
public:
    static constexpr std::string_view kElsewhere = "Elsewhere";

    MenuSession(int stored, Pictures pictures)
        : preferences_(std::make_unique<testing::MemoryBacking>(Stored(stored))),
          pngAssets_(AssetFolder(), nullptr), drawer_(kScreenWidth, kScreenHeight) {
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAssets(pictures == Pictures::Png ? static_cast<AssetLoader*>(&pngAssets_)
                                                    : &memoryAssets_);
        engine_.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        engine_.RegisterScene(std::string(kElsewhere), [](SceneControl&, const Services&) {});
    }

    bool Ready() const { return drawer_.Ready(); }
    // The scene built, its carousels set up, and its first frame drawn.
    void OpenMenu() {
        engine_.LoadSceneNow(kMainSceneName);
        engine_.RunFrame({}, kFrame60Hz, drawer_);
    }
    // Another scene with a frame of its own, so the menu's next frame is drawn afresh (the drawer
    // skips a frame equal to the last one) and the menu's teardown is not timed.
    void Leave() {
        engine_.LoadSceneNow(kElsewhere);
        engine_.RunFrame({}, kFrame60Hz, drawer_);
    }

private:
    testing::StoredPreferences& Stored(int count) {
        for (int i = 0; i < count; ++i) {
            const bool colouring = i < kColouringPages;
            const std::string_view prefix = colouring ? kColoringListKey : kPaintingListKey;
            stored_.entries[std::string(prefix) + std::to_string(colouring ? i : i - kColouringPages)] =
                Record(i);
        }
        return stored_;
    }

    testing::StoredPreferences stored_;
    PreferenceCache preferences_;
    testing::RecordingAudio audio_;
    MemoryAssets memoryAssets_;
    SdlAssetLoader pngAssets_;
    OffscreenDrawer drawer_;
    Engine engine_{EngineConfig{kScreenWidth, kScreenHeight, 1}};
};

// Args: stored pictures, visit (0 first of the run, 1 return from the board), pictures (0 memory, 1 png).
void BM_OpenMenu(benchmark::State& state) {
    const int stored = int(state.range(0));
    const Visit visit = state.range(1) == 0 ? Visit::FirstOfTheRun : Visit::ReturnFromBoard;
    const Pictures pictures = state.range(2) == 0 ? Pictures::Memory : Pictures::Png;
    MenuSession session(stored, pictures);
    if (!session.Ready()) {
        state.SkipWithError("no offscreen drawer");
        return;
    }
    ScrollListManagerProbe::ForgetCaches();
    ColoringBookManager::ID = "0";
    if (visit == Visit::ReturnFromBoard) {
        session.OpenMenu(); // the earlier visit that filled the caches
        ColoringBookManager::ID = std::string(kColoringListKey) + "3";
    }
    bench::BesideMemcpy timing(kThumbnailBytes);
    for (auto _ : state) {
        state.PauseTiming();
        session.Leave();
        if (visit == Visit::FirstOfTheRun) {
            ScrollListManagerProbe::ForgetCaches();
        }
        state.ResumeTiming();
        timing.Time([&] { session.OpenMenu(); });
    }
    state.SetLabel(std::to_string(stored) + " stored, " +
                   (visit == Visit::FirstOfTheRun ? "first visit" : "return from the board") + ", " +
                   (pictures == Pictures::Memory ? "memory" : "png"));
    timing.Report(state);
    const double seconds = state.counters["x_memcpy"] * state.counters["memcpy_us"] * 1e-6;
    state.counters["frames_60hz"] = seconds / kFrame60Hz;
}
BENCHMARK(BM_OpenMenu)
    ->Args({0, 0, 0})
    ->Args({24, 0, 0})
    ->Args({24, 1, 0})
    ->Args({0, 0, 1})
    ->Args({24, 0, 1})
    ->Args({24, 1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One thumbnail's decode alone: Base64 straight into the texture's bytes.
void BM_DecodeThumbnail(benchmark::State& state) {
    const std::string record = Record(5);
    Texture texture(1024, 576);
    bench::BesideMemcpy timing(kThumbnailBytes);
    for (auto _ : state) {
        timing.Time([&] { benchmark::DoNotOptimize(DecodeBase64Into(record, texture.Bytes())); });
    }
    timing.Report(state);
}
BENCHMARK(BM_DecodeThumbnail)->Unit(benchmark::kMillisecond);

BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyThumbnail")->Arg(int64_t(kThumbnailBytes));

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
