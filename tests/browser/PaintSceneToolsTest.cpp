// The real paint scene's tool palette, clicked by name: each tool button selects its tool, moves
// the highlight onto itself and opens its own picker, closing the other one.
#include <gtest/gtest.h>
#include <string>
#include <string_view>

#include "backend/services/ZstdCompressor.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/PaintScene.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {
namespace {

using DrawMode = ColoringBookManagerProbe::DrawMode;

constexpr std::string_view kStickerPicker = "StickerPickerChoices";
constexpr std::string_view kPatternPicker = "PatternPickerChoices";

struct ToolButtonCase {
    const char* button;
    DrawMode tool;
    std::string_view picker; // the picker it opens; empty: none
};

void PrintTo(const ToolButtonCase& c, std::ostream* out) {
    *out << c.button;
}

class PaintSceneTools : public ::testing::TestWithParam<ToolButtonCase> {
protected:
    PaintSceneTools() : preferences_(std::make_unique<MemoryBacking>(stored_)) {
        ColoringBookManager::ID = "PaintingList0";
        ColoringBookManager::maskTexIndex = -1;
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAppServices(&app_);
        engine_.SetAssets(&assets_);
        engine_.SetCompressor(&compressor_);
        engine_.SetLog(&log_);
        engine_.RegisterScene(std::string(kPaintSceneName), BuildPaintScene);
        engine_.LoadSceneNow(std::string(kPaintSceneName));
        Frame();
    }

    SceneObject& Find(std::string_view name) { return FindByName(engine_, name); }
    void Frame() { engine_.RunFrame({}, 1.0 / 60.0, drawer_); }
    void Click(std::string_view name) { ClickByName(engine_, drawer_, name); }
    const ColoringBookManager& Board() { return *Find("PaintingBoard").Get<ColoringBookManager>(); }

    StoredPreferences stored_;
    PreferenceCache preferences_;
    RecordingAudio audio_;
    RecordingApp app_;
    MemoryAssets assets_;
    ZstdCompressor compressor_;
    RecordingLog log_;
    NullDrawer drawer_;
    Engine engine_{EngineConfig{1280, 720, 5}};
};

TEST_P(PaintSceneTools, AToolButtonSelectsItsToolAndOpensOnlyItsPicker) {
    const ToolButtonCase& c = GetParam();
    // Open a picker first, so the button has one to close (the other one for the sticker button).
    Click(c.picker == kStickerPicker ? "PatternButton" : "StickerButton");
    Click(c.button);
    EXPECT_EQ(ColoringBookManagerProbe::Tool(Board()), c.tool);
    EXPECT_EQ(Find("ToolHighlight").Get<UiRect>()->position, Find(c.button).Get<UiRect>()->position);
    for (std::string_view picker : {kStickerPicker, kPatternPicker}) {
        EXPECT_EQ(Find(picker).ActiveSelf(), c.picker == picker) << picker;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Palette, PaintSceneTools,
    ::testing::Values(ToolButtonCase{"PencilButton", DrawMode::Pencil, ""},
                      ToolButtonCase{"MarkerButton", DrawMode::Marker, ""},
                      ToolButtonCase{"SprayButton", DrawMode::Spray, ""},
                      ToolButtonCase{"MagicButton", DrawMode::Magic, ""},
                      ToolButtonCase{"EraserButton", DrawMode::Pencil, ""},
                      ToolButtonCase{"StickerButton", DrawMode::Sticker, kStickerPicker},
                      ToolButtonCase{"PatternButton", DrawMode::Pattern, kPatternPicker}),
    [](const ::testing::TestParamInfo<ToolButtonCase>& p) { return std::string(p.param.button); });

} // namespace
} // namespace quillory::testing

namespace quillory::testing {
namespace {

// The real board scene: a pinch on the picture zooms it and shows the fit button; its click
// returns to the whole picture and hides it again. Opening a picture starts at 1x.
class PaintSceneZoom : public PaintSceneTools {};

TEST_F(PaintSceneZoom, TheFitButtonShowsWhileZoomedInAndReturnsToTheWholePicture) {
    EXPECT_EQ(Board().Zoom(), 1.0f) << "a picture opens whole";
    EXPECT_FALSE(Find("FitButton").ActiveSelf());
    const auto fingers = [](float distance, TouchPhase phase) {
        return std::vector<TouchPoint>{{0, {640.0f - distance * 0.5f, 360.0f}, phase},
                                       {1, {640.0f + distance * 0.5f, 360.0f}, phase}};
    };
    engine_.RunFrame({}, fingers(100.0f, TouchPhase::Down), 1.0 / 60.0, drawer_);
    engine_.RunFrame({}, fingers(250.0f, TouchPhase::Held), 1.0 / 60.0, drawer_);
    engine_.RunFrame({}, fingers(250.0f, TouchPhase::Up), 1.0 / 60.0, drawer_);
    EXPECT_NEAR(Board().Zoom(), 2.5f, 1e-4f);
    ASSERT_TRUE(Find("FitButton").ActiveSelf());
    Click("FitButton");
    EXPECT_EQ(Board().Zoom(), 1.0f);
    EXPECT_FALSE(Find("FitButton").ActiveSelf());
}

} // namespace
} // namespace quillory::testing
