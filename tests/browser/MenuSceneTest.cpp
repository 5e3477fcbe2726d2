// The real splash and main menu scenes, driven by pointer clicks on their objects by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>

#include "board/ColoringBookManager.h"
#include "browser/ScrollListManagercopy.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/Content.h"
#include "scenes/MainScene.h"
#include "scenes/SplashScene.h"
#include "shell/MainManager.h"
#include "shell/MusicController.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {
namespace {

using ::testing::ElementsAre;
using Probe = ScrollListManagerProbe;

// Hands out a small picture per path (the same one each time) and a clip named after its file.
class MemoryAssets : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        auto& texture = textures[std::string(path)];
        if (texture == nullptr) {
            texture = std::make_shared<Texture>(8, 8);
        }
        return texture;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
        return std::make_shared<AudioClip>(AudioClip{std::string(path), 1});
    }
    std::map<std::string, std::shared_ptr<Texture>> textures;
};

class MenuScenes : public ::testing::Test {
protected:
    MenuScenes() : preferences_(std::make_unique<MemoryBacking>(stored_)) {
        Probe::ForgetCaches();
        ColoringBookManager::ID = "0";
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAppServices(&app_);
        engine_.SetAssets(&assets_);
        engine_.RegisterScene(std::string(kSplashSceneName), BuildSplashScene);
        engine_.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        engine_.RegisterScene("PaintScene", [](SceneControl&, const Services&) {});
    }

    SceneControl& Scenes() { return *engine_.GetServices().scenes; }
    SceneObject& Find(std::string_view name) {
        SceneObject* found = Scenes().FindObject(name);
        if (found == nullptr) {
            throw std::runtime_error("no object named " + std::string(name)); // fails the test
        }
        return *found;
    }
    void Frame(PointerState pointer = {}) { engine_.RunFrame(pointer, 1.0 / 60.0, drawer_); }
    // A press and a release at the middle of the object's rectangle on the screen.
    void Click(std::string_view name) {
        const Vec2 at = engine_.GetServices().ui->ScreenRect(Find(name)).Center();
        Frame({true, true, false, at});
        Frame({false, false, true, at});
    }
    void OpenMenu() {
        engine_.LoadSceneNow(std::string(kMainSceneName));
        Frame();
    }
    ScrollListManager& ListOf(std::string_view listName) { return *Find(listName).Get<ScrollListManager>(); }

    StoredPreferences stored_;
    PreferenceCache preferences_;
    RecordingAudio audio_;
    RecordingApp app_;
    MemoryAssets assets_;
    NullDrawer drawer_;
    Engine engine_{EngineConfig{1280, 720, 5}};
};

TEST_F(MenuScenes, SplashShowsTheLogoThenOpensTheMenu) {
    engine_.LoadSceneNow(0);
    ASSERT_NE(Find("Logo").Get<UiImage>()->sprite, nullptr);
    EXPECT_EQ(Find("Logo").Get<UiImage>()->sprite->texture, assets_.textures[std::string(content::kLogo)]);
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
        EXPECT_NE(Scenes().FindObject(name), nullptr) << name;
    }
    SceneObject& music = Find("MusicController");
    ASSERT_NE(music.Get<MusicController>(), nullptr);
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
    bool coloringOpen;
    bool paintingOpen;
};
void PrintTo(const ReturnCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"openKey", c.openKey},
                       testing::Field{"coloringOpen", c.coloringOpen},
                       testing::Field{"paintingOpen", c.paintingOpen});
}

class MenuReturn : public MenuScenes, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(MenuReturn, HomeFromTheBoardLandsOnThePanelOfThePicture) {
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
                             return std::string(p.param.name);
                         });

TEST_F(MenuScenes, ColouringTilesFollowTheBoardsOutlineOrder) {
    OpenMenu();
    ScrollListManager& list = ListOf("ColoringList");
    EXPECT_EQ(dynamic_cast<ScrollListManagercopy*>(&list), nullptr);
    EXPECT_EQ(list.saveIndexString, kColoringListKey);
    ASSERT_EQ(Probe::TileCount(list), static_cast<int>(content::kPages.size()));
    for (size_t i = 0; i < content::kPages.size(); ++i) {
        SceneObject& tile = Find("ColoringTile" + std::to_string(i));
        ASSERT_EQ(tile.ChildCount(), 1) << "tile " << i << " carries its outline";
        const auto& outline = tile.Child(0).Get<UiImage>()->sprite;
        ASSERT_NE(outline, nullptr);
        EXPECT_EQ(outline->texture, assets_.textures[std::string(content::kPages[i])]) << "tile " << i;
    }
}

TEST_F(MenuScenes, PaintingListHoldsBlankSheetsUnderItsOwnKeys) {
    OpenMenu();
    ScrollListManager& list = ListOf("PaintingList");
    EXPECT_NE(dynamic_cast<ScrollListManagercopy*>(&list), nullptr);
    EXPECT_EQ(list.saveIndexString, kPaintingListKey);
    EXPECT_NE(list.saveIndexString, kColoringListKey);
    ASSERT_GE(Probe::TileCount(list), 6);
    for (int i = 0; i < Probe::TileCount(list); ++i) {
        EXPECT_EQ(Find("PaintingTile" + std::to_string(i)).ChildCount(), 0) << "sheet " << i;
    }
}

TEST_F(MenuScenes, MenuButtonsOpenThePanelsAndBackClosesThem) {
    OpenMenu();
    Click("ColoringMenuButton");
    EXPECT_TRUE(Find("ColoringPanel").ActiveSelf());
    EXPECT_TRUE(Find("BackButton").ActiveSelf());
    EXPECT_EQ(std::get<int>(stored_.entries["isPainting"]), 0);

    Click("BackButton");
    EXPECT_FALSE(Find("ColoringPanel").ActiveSelf());
    EXPECT_FALSE(Find("BackButton").ActiveSelf());

    Click("PaintingMenuButton");
    EXPECT_TRUE(Find("PaintingPanel").ActiveSelf());
    EXPECT_FALSE(Find("ColoringPanel").ActiveSelf());
    EXPECT_EQ(std::get<int>(stored_.entries["isPainting"]), 1);
    EXPECT_THAT(audio_.played, ElementsAre(content::kClickSound, content::kClickSound, content::kClickSound));
}

TEST_F(MenuScenes, RateButtonOpensTheStorePage) {
    OpenMenu();
    Click("RateButton");
    EXPECT_THAT(app_.urls, ElementsAre(std::string(MainManager::kStoreUrl)));
}

TEST_F(MenuScenes, StepButtonsMoveTheOpenCarousel) {
    OpenMenu();
    Click("ColoringMenuButton");
    const float step = Probe::SnapPositions(ListOf("ColoringList"))[1];
    Click("ColoringForward");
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
    testing::PrintCase(out, c.name, testing::Field{"tile", c.tile},
                       testing::Field{"expectedMaskTexIndex", c.expectedMaskTexIndex},
                       testing::Field{"expectedId", c.expectedId});
}

class MenuTile : public MenuScenes, public ::testing::WithParamInterface<TileCase> {};

TEST_P(MenuTile, OpensTheBoardOnItsPicture) {
    OpenMenu();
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

} // namespace
} // namespace quillory::testing
