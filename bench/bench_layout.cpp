// The board after a change of screen size (a window resize, a rotation): the layout worked out
// alone, and the whole frame that follows, with every control, the UI root and the canvas's
// viewport placed again and the frame drawn (offscreen, SDL's software renderer), turning between
// landscape 1280 x 720 and portrait 720 x 1280. Beside it, a frame of the same board at one size
// with only the theme changed (the turning frames change it too, so no drawer skips a frame): what
// the re-layout adds to a frame.
// Every figure sits beside a memcpy of one frame's bytes (1280 x 720 x 4) measured in this run.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>

#include "app/DesktopServices.h"
#include "app/StderrLog.h"
#include "backend/sdl/OffscreenDrawer.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/MemcpyReference.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/BoardLayout.h"
#include "scenes/PaintScene.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory {
namespace {

constexpr int kLong = 1280;
constexpr int kShort = 720;
constexpr size_t kFrameBytes = size_t{kLong} * kShort * 4;
constexpr double kFrame60Hz = 1.0 / 60.0;

std::string AssetFolder() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// The paint scene on a colouring page, with a drawer for each way up.
class TurningBoard {
public:
    TurningBoard()
        : app_(kLong, kShort, "data", "cache", log_, UrlOpening::LogOnly),
          preferences_(std::make_unique<testing::MemoryBacking>(stored_)), assets_(AssetFolder(), nullptr),
          landscape_(kLong, kShort), portrait_(kShort, kLong) {
        engine_.SetAppServices(&app_);
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAssets(&assets_);
        engine_.SetCompressor(&compressor_);
        engine_.SetLog(&log_);
        engine_.RegisterScene(std::string(kPaintSceneName), BuildPaintScene);
        ColoringBookManager::ID = "ColoringList0";
        ColoringBookManager::maskTexIndex = 0;
        engine_.LoadSceneNow(std::string(kPaintSceneName));
        engine_.RunFrame({}, kFrame60Hz, landscape_);
    }

    bool Ready() const { return landscape_.Ready() && portrait_.Ready(); }
    // Turns the screen the other way up and runs the frame that lays the board out again. The
    // theme changes too, so that neither drawer sees the frame it drew last and skips it.
    void Turn() {
        upright_ = !upright_;
        const int width = upright_ ? kShort : kLong;
        const int height = upright_ ? kLong : kShort;
        engine_.Resize(width, height);
        app_.SetScreenSize(width, height);
        NextTheme();
    }
    // A frame at the same size with the next theme behind the canvas.
    void NextTheme() {
        engine_.GetServices().scenes->FindFirst<ColoringBookManager>()->OnChangeThemeButtonClicked(false);
        engine_.RunFrame({}, kFrame60Hz, upright_ ? portrait_ : landscape_);
    }

private:
    StderrLog log_;
    DesktopServices app_;
    testing::StoredPreferences stored_;
    PreferenceCache preferences_;
    testing::RecordingAudio audio_;
    SdlAssetLoader assets_;
    ZstdCompressor compressor_;
    OffscreenDrawer landscape_;
    OffscreenDrawer portrait_;
    Engine engine_{EngineConfig{kLong, kShort, 1}};
    bool upright_ = false;
};

void BM_BoardLayoutAlone(benchmark::State& state) {
    bool upright = false;
    for (auto _ : state) {
        upright = !upright;
        const BoardLayout layout(upright ? float{kShort} : float{kLong},
                                 upright ? float{kLong} : float{kShort}, BoardCounts{}, 1024.0f / 576.0f);
        benchmark::DoNotOptimize(layout.Canvas());
    }
    bench::ReportBesideMemcpy(state, kFrameBytes);
}
BENCHMARK(BM_BoardLayoutAlone)->Unit(benchmark::kMicrosecond);

// Arg: 1 for the frame after a turn, 0 for a frame at one size.
void BM_BoardFrame(benchmark::State& state) {
    const bool turning = state.range(0) == 1;
    state.SetLabel(turning ? "after a turn" : "at one size");
    TurningBoard board;
    if (!board.Ready()) {
        state.SkipWithError("no offscreen drawer");
        return;
    }
    for (auto _ : state) {
        if (turning) {
            board.Turn();
        } else {
            board.NextTheme();
        }
    }
    bench::ReportBesideMemcpy(state, kFrameBytes);
}
BENCHMARK(BM_BoardFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
