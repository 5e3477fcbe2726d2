// The tool palette and board controls: the palette's state after start, the bucket and size
// buttons' looks, tool and colour changes, themes, the sound switch and scene navigation.
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
// The tests call the handlers behind the board's buttons directly, then check the result in the
// probe's flags, in the tint of the button images, or in pixels painted by a tap. Black marks the
// chosen size; the bucket is grey when off and white when on. Tests about persistence hand the
// harness a StoredPreferences of their own, declared before it because the options carry only a
// pointer. They can then inspect what was written, or start a second harness on the same storage.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

Color TintOf(UiButton& button) {
    return button.Owner().Get<UiImage>()->color;
}

TEST(Palette, AFreshBoardStartsWithPencilColourZeroAndTheThirdSize) {
    BoardHarness h;
    EXPECT_EQ(Probe::Tool(h.Board()), Probe::DrawMode::Pencil);
    // Size 8 belongs to entry 2 of the size list, the same entry the loop below expects in black.
    EXPECT_EQ(Probe::BrushSize(h.Board()), 8);
    EXPECT_EQ(h.Preview().color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(h.Preview().sprite, nullptr);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(TintOf(*h.SizeButtons()[static_cast<size_t>(i)]), i == 2 ? kBlack : kWhite)
            << "size button " << i;
    }
    EXPECT_TRUE(h.BucketButton().Owner().ActiveSelf());
    EXPECT_EQ(TintOf(h.BucketButton()), kGrey);
    EXPECT_FALSE(Probe::Bucket(h.Board()));
    EXPECT_EQ(h.MusicButton().Owner().Get<UiImage>()->sprite, h.Board().musicButtonOn);
    EXPECT_EQ(h.MainCamera().backgroundColor, h.Board().themes[0]);
}

TEST(Palette, PencilAfterTheEraserPaintsWithTheChosenColourAgain) {
    BoardHarness h;
    h.Board().OnChangeColorButtonClicked(1);
    h.Tap(100.5f, 100.5f); // a blue dab, so that the eraser's white shows
    ASSERT_EQ(h.Pixel(100, 100), (ByteColor{0, 0, 255, 255}));
    h.Board().OnEraserButtonClicked();
    h.Tap(100.5f, 100.5f);
    EXPECT_EQ(h.Pixel(100, 100), (ByteColor{255, 255, 255, 255}));
    h.Board().OnPencilButtonClicked();
    // A spot not painted before, so blue here can only come from the pencil having taken back the
    // colour chosen before the eraser.
    h.Tap(300.5f, 100.5f);
    EXPECT_EQ(h.Pixel(300, 100), (ByteColor{0, 0, 255, 255}));
}

TEST(Palette, TheMarkerTurnsTheBucketOffAndHidesItThePencilShowsItGrey) {
    BoardHarness h;
    h.Board().SetPaintBucketMode(true);
    h.Board().OnMarkerButtonClicked();
    EXPECT_FALSE(Probe::Bucket(h.Board()));
    EXPECT_FALSE(h.BucketButton().Owner().ActiveSelf());
    h.Board().OnPencilButtonClicked();
    // The pencil brings the button back but not the mode: the bucket that was on before the marker
    // stays off.
    EXPECT_TRUE(h.BucketButton().Owner().ActiveSelf());
    EXPECT_EQ(TintOf(h.BucketButton()), kGrey);
    EXPECT_FALSE(Probe::Bucket(h.Board()));
}

TEST(Palette, TheBucketTurnsWhiteOnlyAtTheNextRefreshAndASizeButtonTurnsItOff) {
    BoardHarness h;
    h.Board().SetPaintBucketMode(true);
    EXPECT_EQ(TintOf(h.BucketButton()), kGrey) << "setting the flag alone changes no look";
    // Opening the size menu is what redraws the looks here, and it leaves the bucket on.
    h.Board().OnChangeBrushSizeMenuButtonClicked();
    EXPECT_EQ(TintOf(h.BucketButton()), kWhite);
    EXPECT_EQ(TintOf(*h.SizeButtons()[2]), kWhite) << "with the bucket on no size is marked";
    h.Board().OnChangeBrushSizeButtonClicked(1);
    EXPECT_FALSE(Probe::Bucket(h.Board()));
    EXPECT_EQ(TintOf(*h.SizeButtons()[1]), kBlack);
    EXPECT_EQ(TintOf(h.BucketButton()), kGrey);
}

TEST(Palette, TwoEqualSizesHighlightTheFirst) {
    BoardHarness h;
    // The highlight goes by size value, not by the index clicked: button 2 sets size 8, and the
    // first entry equal to 8 is at index 1.
    h.Board().brushesSize = {2, 8, 8, 16};
    h.Board().OnChangeBrushSizeButtonClicked(2);
    EXPECT_EQ(TintOf(*h.SizeButtons()[1]), kBlack);
    EXPECT_EQ(TintOf(*h.SizeButtons()[2]), kWhite);
}

TEST(Palette, AColourChosenInStickerModeShowsButTheToolStays) {
    BoardHarness h;
    h.Board().OnStickerButtonClicked();
    h.Board().OnChangeColorButtonClicked(1);
    EXPECT_EQ(h.Preview().color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(Probe::Tool(h.Board()), Probe::DrawMode::Sticker);
    h.Tap(100.5f, 100.5f);
    // The stamp's side is five times the brush size here: 8 gives 40, and 4 gives 20 in the next
    // test. The count needs the whole stamp on the canvas, so the tap is well away from the edges.
    EXPECT_EQ(h.Count({0, 255, 0, 255}), 40 * 40) << "the tap stamps the 40 x 40 sticker";
}

TEST(Palette, ASizeChangeInStickerModeRebuildsTheStamp) {
    BoardHarness h;
    h.Board().OnStickerButtonClicked();
    // The sticker tool isn't chosen again, so the size handler itself has to rebuild the stamp.
    h.Board().OnChangeBrushSizeButtonClicked(1); // size 4: a 20 x 20 stamp
    h.Tap(100.5f, 100.5f);
    EXPECT_EQ(h.Count({0, 255, 0, 255}), 20 * 20);
    // In sticker mode the preview shows the picture, and white leaves it untinted.
    EXPECT_EQ(h.Preview().color, kWhite);
    ASSERT_NE(h.Preview().sprite, nullptr);
    EXPECT_EQ(h.Preview().sprite->texture, h.Board().stickers[0]);
}

// One start of the board with an optional step. The cases rest on three themes, indices 0 to 2: a
// stored 3 falls back to 0, and a step from 2 wraps to 0.
struct ThemeCase {
    const char* name;
    int stored;   // -1: nothing stored
    bool step;    // press the theme button once after start
    int expected; // the theme shown and stored
};

// Named cases print their name, not their bytes.
void PrintTo(const ThemeCase& c, std::ostream* out) {
    *out << c.name;
}

class Themes : public ::testing::TestWithParam<ThemeCase> {};

TEST_P(Themes, StoredThemeIsShownAndSteppingWraps) {
    StoredPreferences stored;
    // A negative value leaves the key out altogether, which is a different start from a stored 0.
    if (GetParam().stored >= 0) {
        stored.entries["Theme"] = GetParam().stored;
    }
    BoardOptions options;
    options.stored = &stored;
    BoardHarness h(options);
    if (GetParam().step) {
        h.Board().OnChangeThemeButtonClicked(false);
    }
    EXPECT_EQ(h.MainCamera().backgroundColor, h.Board().themes[static_cast<size_t>(GetParam().expected)]);
    // This is read while the harness still lives, so the write can't have come from its
    // destructor. It also holds without a step: a fresh start writes 0, and a stored 3 is replaced
    // by 0.
    EXPECT_EQ(std::get<int>(stored.entries.at("Theme")), GetParam().expected) << "stored and flushed";
}

// The case name becomes part of the test's name, so it must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Board, Themes,
    ::testing::Values(ThemeCase{"fresh_install", -1, false, 0}, ThemeCase{"stored_one", 1, false, 1},
                      ThemeCase{"out_of_range", 3, false, 0}, ThemeCase{"step", 0, true, 1},
                      ThemeCase{"step_wraps", 2, true, 0}),
    [](const ::testing::TestParamInfo<ThemeCase>& p) { return std::string(p.param.name); });

TEST(Sound, TheSwitchMutesPersistsAndShowsItsIcon) {
    StoredPreferences stored;
    BoardOptions options;
    options.stored = &stored;
    {
        // The inner scope destroys the first harness before the second is built, so only the
        // stored preferences carry over, as between two runs.
        BoardHarness h(options);
        h.Board().OnMusicControllerButtonClicked();
        EXPECT_EQ(h.GetAudio().volume, 0.0f);
        EXPECT_EQ(h.MusicButton().Owner().Get<UiImage>()->sprite, h.Board().musicButtonOff);
        EXPECT_EQ(std::get<int>(stored.entries.at("MusicSetting")), 0);
        h.Board().PlaySoundButtonClicked();
        // Muting only sets the volume to 0; the click still reaches the audio.
        EXPECT_EQ(h.GetAudio().played, (std::vector<std::string>{"click"})) << "played, if silenced";
    }
    BoardHarness again(options);
    EXPECT_EQ(again.GetAudio().volume, 0.0f) << "the next run starts muted";
    EXPECT_EQ(again.MusicButton().Owner().Get<UiImage>()->sprite, again.Board().musicButtonOff);
    // A single press turns the sound back on, which shows that the second run took over the muted
    // state and not just the volume.
    again.Board().OnMusicControllerButtonClicked();
    EXPECT_EQ(again.GetAudio().volume, 1.0f);
    EXPECT_EQ(std::get<int>(stored.entries.at("MusicSetting")), 1);
}

// Leaving the board any other way stores the picture too: AutosaveTest.cpp.
TEST(Navigation, HomeStoresThePictureBeforeLeaving) {
    StoredPreferences stored;
    BoardOptions options;
    options.stored = &stored;
    options.pictureKey = "ColoringList3";
    BoardHarness again(options);
    again.Tap(100.5f, 100.5f);
    // Storage is checked straight after the handler, with no frame in between; the scene's name is
    // checked only after an idle frame.
    again.Board().OnHomeButtonClicked();
    EXPECT_EQ(stored.entries.count("ColoringList3"), 1u) << "stored and flushed before the scene changes";
    again.Idle();
    EXPECT_EQ(again.GetEngine().GetServices().scenes->ActiveSceneName(), "MainScene");
}

} // namespace
} // namespace quillory::testing
