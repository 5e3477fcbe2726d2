// The real splash and main menu scenes, driven by pointer clicks on their objects by name.
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <iostream>
#include <map>

#include "board/ColoringBookManager.h"
#include "browser/ScrollListManagercopy.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/Content.h"
#include "scenes/MainScene.h"
#include "scenes/SplashScene.h"
#include "shell/MainManager.h"
#include "shell/MusicController.h"
#include "shell/ParentsGate.h"
#include "shell/ParentsGateOpener.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {
namespace {

using ::testing::ElementsAre;
using Probe = ScrollListManagerProbe;

// Runs the real splash and menu builders against in-memory storage, recorded audio and app calls,
// and in-memory assets. The tests load a scene, find its objects by name and step the engine one
// frame at a time.
class MenuScenes : public ::testing::Test {
protected:
    MenuScenes() : preferences_(std::make_unique<MemoryBacking>(stored_)) {
        // The thumbnail cache and the open picture's key are static and would leak from one test
        // into the next. An ID of "0" makes the menu open with both panels closed.
        Probe::ForgetCaches();
        ColoringBookManager::ID = "0";
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAppServices(&app_);
        engine_.SetAssets(&assets_);
        gate_.Attach(engine_.GetServices());
        engine_.SetParentsCheck(&gate_);
        // The order of registration matters: the splash goes first because its test loads scene 0
        // by index.
        engine_.RegisterScene(std::string(kSplashSceneName), BuildSplashScene);
        engine_.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        // The board scene is left empty, since the tests only check that its name becomes the
        // active one.
        engine_.RegisterScene("PaintScene", [](SceneControl&, const Services&) {});
    }

    SceneControl& Scenes() { return *engine_.GetServices().scenes; }
    SceneObject& Find(std::string_view name) { return FindByName(engine_, name); }
    void Frame(const PointerState& pointer = {}) { engine_.RunFrame(pointer, 1.0 / 60.0, drawer_); }
    void Click(std::string_view name) { ClickByName(engine_, drawer_, name); }
    // Loads the menu and runs one frame, so tests start with a scene that has already been updated
    // once. ColoringBookManager::ID must be set before this call to influence which panel opens.
    void OpenMenu() {
        engine_.LoadSceneNow(std::string(kMainSceneName));
        Frame();
    }
    // Also returns the painting list, whose component is the derived ScrollListManagercopy; a test
    // that needs to tell the two apart uses dynamic_cast on the result.
    ScrollListManager& ListOf(std::string_view listName) { return *Find(listName).Get<ScrollListManager>(); }

    StoredPreferences stored_;
    PreferenceCache preferences_;
    RecordingAudio audio_;
    RecordingApp app_;
    MemoryAssets assets_;
    NullDrawer drawer_;
    ParentsGateOpener gate_;
    // Declared last so that it is destroyed first: the engine holds pointers to the preferences,
    // audio, app, assets and gate members above, which must still exist while it shuts down.
    Engine engine_{EngineConfig{1280, 720, 5}};
};

TEST_F(MenuScenes, SplashShowsTheLogoThenOpensTheMenu) {
    engine_.LoadSceneNow(0);
    ASSERT_NE(Find("Logo").Get<UiImage>()->sprite, nullptr);
    EXPECT_EQ(Find("Logo").Get<UiImage>()->sprite->texture, assets_.textures[std::string(content::kLogo)]);
    // 31 frames of 1/60 s are about 0.52 s, by which time the splash must have handed over to the
    // menu.
    for (int i = 0; i < 31; ++i) {
        Frame();
    }
    EXPECT_EQ(Scenes().ActiveSceneName(), kMainSceneName);
}

TEST_F(MenuScenes, MenuCarriesEveryNamedObject) {
    OpenMenu();
    for (const char* name :
         {"MainManager", "ColoringMenuButton", "PaintingMenuButton", "BackButton", "RateButton",
          "ColoringPanel", "PaintingPanel", "ColoringBackward", "ColoringForward", "PaintingBackward",
          "PaintingForward", "ColoringTile0", "PaintingTile0"}) {
        // Two of these names are panels that start inactive, so FindObject has to return inactive
        // objects as well.
        EXPECT_NE(Scenes().FindObject(name), nullptr) << name;
    }
    SceneObject& music = Find("MusicController");
    ASSERT_NE(music.Get<MusicController>(), nullptr);
    // Guards the Child(0) access on the next line, where the audio source is expected on a child
    // and not on the controller itself.
    ASSERT_GT(music.ChildCount(), 0);
    EXPECT_NE(music.Child(0).Get<AudioSource>(), nullptr);
    EXPECT_EQ(MusicController::USE->clickSound->name, content::kClickSound);
    EXPECT_EQ(MusicController::USE->cameraSound->name, content::kCameraSound);
    EXPECT_FALSE(Find("ColoringPanel").ActiveSelf());
    EXPECT_FALSE(Find("PaintingPanel").ActiveSelf());
    EXPECT_FALSE(Find("BackButton").ActiveSelf());
}

struct ReturnCase {
    const char* name;
    const char* openKey; // ColoringBookManager::ID when the menu is built
    // At most one of the two flags is true in a case; with both false the menu shows neither panel
    // and no back button.
    bool coloringOpen;
    bool paintingOpen;
};
void PrintTo(const ReturnCase& c, std::ostream* out) {
    *out << c.name;
}

// MenuScenes already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class MenuReturn : public MenuScenes, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturn, HomeFromTheBoardLandsOnThePanelOfThePicture) {
    // Set before the menu is built, because the key decides which panel the menu opens with.
    // "ColoringList3" opens the colouring panel, while "ColoringListX" has the right prefix but no
    // tile number and opens neither.
    ColoringBookManager::ID = GetParam().openKey;
    OpenMenu();
    EXPECT_EQ(Find("ColoringPanel").ActiveSelf(), GetParam().coloringOpen);
    EXPECT_EQ(Find("PaintingPanel").ActiveSelf(), GetParam().paintingOpen);
    EXPECT_EQ(Find("BackButton").ActiveSelf(), GetParam().coloringOpen || GetParam().paintingOpen);
}

INSTANTIATE_TEST_SUITE_P(MenuScenes, MenuReturn,
                         ::testing::Values(ReturnCase{"launch", "0", false, false},
                                           ReturnCase{"from_a_page", "ColoringList3", true, false},
                                           ReturnCase{"from_a_sheet", "PaintingList11", false, true},
                                           ReturnCase{"foreign_key", "ColoringListX", false, false}),
                         [](const ::testing::TestParamInfo<ReturnCase>& p) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them to be unique, hence the underscores in the
                             // case names.
                             return std::string(p.param.name);
                         });

TEST_F(MenuScenes, ColouringTilesFollowTheBoardsOutlineOrder) {
    OpenMenu();
    ScrollListManager& list = ListOf("ColoringList");
    EXPECT_EQ(dynamic_cast<ScrollListManagercopy*>(&list), nullptr);
    EXPECT_EQ(list.saveIndexString, kColoringListKey);
    // Asserted before the loop, so that each index below stands for both a tile and a page.
    ASSERT_EQ(Probe::TileCount(list), static_cast<int>(content::kPages.size()));
    for (size_t i = 0; i < content::kPages.size(); ++i) {
        SceneObject& tile = Find("ColoringTile" + std::to_string(i));
        ASSERT_EQ(tile.ChildCount(), 1) << "tile " << i << " carries its outline";
        const auto& outline = tile.Child(0).Get<UiImage>()->sprite;
        ASSERT_NE(outline, nullptr);
        // Opening tile i hands i to the board as maskTexIndex, so the tile has to show the outline
        // at the same place in kPages. A different order would open another picture than the one
        // tapped.
        EXPECT_EQ(outline->texture, assets_.textures[std::string(content::kPages[i])]) << "tile " << i;
    }
}

TEST_F(MenuScenes, PaintingListHoldsBlankSheetsUnderItsOwnKeys) {
    OpenMenu();
    ScrollListManager& list = ListOf("PaintingList");
    EXPECT_NE(dynamic_cast<ScrollListManagercopy*>(&list), nullptr);
    EXPECT_EQ(list.saveIndexString, kPaintingListKey);
    // The key is both the storage entry for the remembered tile and the start of the picture's id,
    // so a shared key would mix up the two lists.
    EXPECT_NE(list.saveIndexString, kColoringListKey);
    ASSERT_GE(Probe::TileCount(list), 6);
    for (int i = 0; i < Probe::TileCount(list); ++i) {
        // The missing child is what marks a sheet as blank: LoadGame then hands over -1 instead of
        // an outline index.
        EXPECT_EQ(Find("PaintingTile" + std::to_string(i)).ChildCount(), 0) << "sheet " << i;
    }
}

TEST_F(MenuScenes, MenuButtonsOpenThePanelsAndBackClosesThem) {
    OpenMenu();
    Click("ColoringMenuButton");
    EXPECT_TRUE(Find("ColoringPanel").ActiveSelf());
    EXPECT_TRUE(Find("BackButton").ActiveSelf());
    // Opening a panel also records the kind of picture in storage, 0 for colouring here and 1 for
    // painting below.
    EXPECT_EQ(std::get<int>(stored_.entries["isPainting"]), 0);

    Click("BackButton");
    EXPECT_FALSE(Find("ColoringPanel").ActiveSelf());
    EXPECT_FALSE(Find("BackButton").ActiveSelf());

    Click("PaintingMenuButton");
    EXPECT_TRUE(Find("PaintingPanel").ActiveSelf());
    EXPECT_FALSE(Find("ColoringPanel").ActiveSelf());
    EXPECT_EQ(std::get<int>(stored_.entries["isPainting"]), 1);
    // One click sound for each of the three clicks, the back button included.
    EXPECT_THAT(audio_.played, ElementsAre(content::kClickSound, content::kClickSound, content::kClickSound));
}

TEST_F(MenuScenes, RateButtonOpensTheStorePageOnlyOnceTheParentsCheckIsPassed) {
    OpenMenu();
    Click("RateButton");
    ASSERT_NE(ParentsGateOpener::OpenGate(Scenes()), nullptr);
    EXPECT_TRUE(app_.urls.empty()) << "the star leaves the app at one tap";
    // Closing the gate must not count as passing it, so the list of opened addresses is checked
    // again after a further frame.
    Click("GateCloseButton");
    Frame();
    EXPECT_TRUE(app_.urls.empty());
    Click("RateButton");
    // Asks the open gate which answer is right and clicks the button with that number, so the test
    // does not depend on the question shown. Exactly one address has been opened by the end,
    // although the star was tapped twice.
    Click("GateAnswer" + std::to_string(ParentsGateOpener::OpenGate(Scenes())->RightAnswer()));
    EXPECT_THAT(app_.urls, ElementsAre(std::string(MainManager::kStoreUrl)));
}

TEST_F(MenuScenes, StepButtonsMoveTheOpenCarousel) {
    OpenMenu();
    Click("ColoringMenuButton");
    // Nothing is stored, so the list starts at tile 0, and snap point 1 is where a row rests after
    // one step forward.
    const float step = Probe::SnapPositions(ListOf("ColoringList"))[1];
    Click("ColoringForward");
    // 90 frames are 1.5 s, time for the glide to arrive before the position is compared with the
    // snap point.
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    EXPECT_EQ(Probe::Current(ListOf("ColoringList")), 1);
    EXPECT_FLOAT_EQ(Find("ColoringList").Get<UiRect>()->position.x, step);
    Click("ColoringBackward");
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    EXPECT_EQ(Probe::Current(ListOf("ColoringList")), 0);
}

struct TileCase {
    const char* name;
    const char* tile;
    int expectedMaskTexIndex;
    const char* expectedId;
};

void PrintTo(const TileCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuTile : public MenuScenes, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MenuTile, OpensTheBoardOnItsPicture) {
    OpenMenu();
    // Both panels are closed after OpenMenu, so the tile's listeners are called directly instead
    // of sending a click through the screen.
    for (const auto& listener : Find(GetParam().tile).Get<UiButton>()->onClick) {
        listener();
    }
    Frame();
    EXPECT_EQ(Scenes().ActiveSceneName(), "PaintScene");
    EXPECT_EQ(ColoringBookManager::maskTexIndex, GetParam().expectedMaskTexIndex);
    EXPECT_EQ(ColoringBookManager::ID, GetParam().expectedId);
}

INSTANTIATE_TEST_SUITE_P(MenuScenes, MenuTile,
                         ::testing::Values(TileCase{"ColouringPage2", "ColoringTile2", 2, "ColoringList2"},
                                           TileCase{"LastColouringPage", "ColoringTile11", 11,
                                                    "ColoringList11"},
                                           TileCase{"BlankSheet3", "PaintingTile3", -1, "PaintingList3"}),
                         CaseName{});

// A fling on the colouring panel, as a child's swipe: the release comes with the last move.
class MenuFling : public MenuScenes {
protected:
    void OpenPanel() {
        OpenMenu();
        Click("ColoringMenuButton");
        // Gives the newly opened panel 20 frames, a third of a second, so the fling starts from a
        // list that has had time to settle.
        for (int i = 0; i < 20; ++i) {
            Frame();
        }
    }
    // Runs frames + 1 engine frames: a press, frames - 1 moves and the release. From 900 to 650
    // with 6, the pointer moves about 41.7 to the left in each frame after the press, the release
    // frame included.
    void Fling(Vec2 from, Vec2 to, int frames) {
        Frame({true, true, false, from});
        for (int i = 1; i < frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Frame({false, true, false, from + (to - from) * t});
        }
        // The last step of the movement falls in this frame, so the pointer is still moving when
        // it is let go and the strip keeps its speed.
        Frame({false, false, true, to});
    }
    ScrollListManager& List() { return ListOf("ColoringList"); }
    float Along() { return Find("ColoringList").Get<UiRect>()->position.x; }
    // At rest takes three things together: no glide, a position exactly equal to a snap point, and
    // no velocity left in the scroll view. The comparison has no tolerance, so a glide has to end
    // on the snap value itself.
    bool AtRestOnASnapPoint() {
        const auto& snaps = Probe::SnapPositions(List());
        return !Probe::Lerping(List()) && std::find(snaps.begin(), snaps.end(), Along()) != snaps.end() &&
               Find("ColoringList").Parent()->Get<ScrollView>()->velocity == Vec2{};
    }
};

struct FlingCase {
    const char* name;
    float fromX;
    float toX;
    int frames;
};
void PrintTo(const FlingCase& c, std::ostream* out) {
    *out << c.name;
}

class MenuFlingSettle : public MenuFling, public ::testing::WithParamInterface<FlingCase> {};

// The settling time is counted in frames of 1/60 s from the release frame, so it is the same on
// every machine; the worst case printed here is the one quoted for the carousel.
TEST_P(MenuFlingSettle, ComesToRestOnASnapPointWithinOneSecondOvershootingAtMostFivePercent) {
    OpenPanel();
    const float start = Along();
    Fling({GetParam().fromX, 330.0f}, {GetParam().toX, 330.0f}, 6);
    // Gives the fling's sign, so that overshoot counts as positive in either direction; a swipe to
    // the left yields -1.
    const float direction = GetParam().toX < GetParam().fromX ? -1.0f : 1.0f;
    std::vector<float> path{Along()};
    int frames = 1; // the release frame
    // The limit of 600 frames ends the loop if the strip never comes to rest; the assertion after
    // it then reports the failure.
    while (!AtRestOnASnapPoint() && frames < 600) {
        Frame();
        path.push_back(Along());
        ++frames;
    }
    ASSERT_TRUE(AtRestOnASnapPoint()) << "still moving after 10 s";
    EXPECT_LE(frames, 60) << "at rest " << frames << " frames after the release";
    std::cout << "[ settle   ] " << GetParam().name << ": at rest " << frames
              << " frames after the release\n";
    // The resting point is known only now, which is why the positions were collected first and the
    // overshoot is worked out afterwards.
    const float rest = Along();
    float overshoot = 0.0f; // how far past the resting point the strip went, along the fling
    for (const float at : path) {
        // For a swipe to the left that rests at 0, a sample at -10 gives (-10 - 0) * -1 = 10 past
        // the point, while one at 100 gives -100 and is ignored.
        overshoot = std::max(overshoot, (at - rest) * direction);
    }
    // The allowance scales with the tile: a cell 512 wide would permit 25.6.
    EXPECT_LE(overshoot, 0.05f * List().cellSizeX) << "overshoot past the tile it rests on";
    // Without this check, a strip that sprang back to the tile it started on would also pass.
    EXPECT_NE(rest, start) << "the fling moved the strip on";
}

INSTANTIATE_TEST_SUITE_P(MenuScenes, MenuFlingSettle,
                         ::testing::Values(FlingCase{"gentle_swipe", 760.0f, 640.0f, 8},
                                           FlingCase{"fast_swipe", 900.0f, 650.0f, 6},
                                           FlingCase{"very_fast_swipe", 1100.0f, 300.0f, 3}),
                         CaseName{});

TEST_F(MenuFling, APressOnAMovingListStopsItAndOpensNothing) {
    OpenPanel();
    Fling({900.0f, 330.0f}, {650.0f, 330.0f}, 6);
    Frame();
    Frame();
    // Makes sure the press below really meets a moving strip; otherwise the rest of the test would
    // prove nothing.
    ASSERT_TRUE(Probe::Lerping(List())) << "the strip is still gliding";
    // The list's parent is the scroll view, so this is the middle of the window, where the tile in
    // focus takes the tap.
    const Vec2 centre = engine_.GetServices().ui->ScreenRect(*Find("ColoringList").Parent()).Center();
    const float before = Along();
    Frame({true, true, false, centre});
    EXPECT_EQ(Along(), before) << "the press holds the strip where it was";
    EXPECT_FALSE(Probe::Lerping(List()));
    Frame({false, false, true, centre});
    // One more frame, so that a wrongly started scene change would already show in the check
    // below.
    Frame();
    EXPECT_EQ(Scenes().ActiveSceneName(), kMainSceneName) << "the tap that stopped the list opened a tile";
    for (int i = 0; i < 90; ++i) {
        Frame();
    }
    ASSERT_TRUE(AtRestOnASnapPoint());
    // The same press and release at the same point as before, now with the strip at rest, shows
    // that it was the movement and not the position that kept the first tap from opening a tile.
    Frame({true, true, false, centre});
    Frame({false, false, true, centre});
    Frame();
    EXPECT_EQ(Scenes().ActiveSceneName(), "PaintScene") << "a tap on a list at rest opens the tile";
}

} // namespace
} // namespace quillory::testing
