// The sign that pictures are not being kept, as the app makes it after its first scene: shown on
// top of whichever scene is active while the store cannot write, gone with the first flush that
// succeeds, and never in the way of a touch.
#include <algorithm>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "scenes/Content.h"
#include "scenes/StorageWarningObject.h"
#include "scenes/UiBuilder.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/support/MemoryBacking.h"

namespace quillory::testing {
namespace {

// Runs the sign over two plain scenes with a store that can be made to fail. What counts as shown
// is judged from the last drawn frame, so the methods that change something end by running one.
class StorageWarningScenes {
public:
    // `fail`: the store cannot be written from the start.
    explicit StorageWarningScenes(bool fail)
        : stored_{{{"ColoringList0", std::string("saved")}}, 0, 0, fail} {
        preferences_ = std::make_unique<PreferenceCache>(std::make_unique<MemoryBacking>(stored_));
        engine_.SetPreferences(preferences_.get());
        engine_.SetAppServices(&app_);
        engine_.SetAssets(&assets_);
        // Each scene is a button over the whole screen that counts its clicks.
        for (const char* name : {"Board", "Menu"}) {
            // "Board" is registered first and so has index 0, the scene loaded below.
            engine_.RegisterScene(name, [this](SceneControl& scenes, const Services& services) {
                UiBuilder ui(scenes, services);
                ui.Button("UnderTheSign", ui.Root(), {{0, 0}, {0, 0}, {}, {ui.Width(), ui.Height()}}, nullptr,
                          [this] { ++clicks; });
            });
        }
        engine_.LoadSceneNow(0);
        // Built once, after a scene exists to build it in. `LoadScene` does not build it again, so
        // a sign seen on the menu has survived the load.
        BuildStorageWarning(*engine_.GetServices().scenes, engine_.GetServices());
        Frame();
    }

    void Frame(const PointerState& pointer = {}) { engine_.RunFrame(pointer, 1.0 / 60.0, drawer_); }
    SceneObject* Sign() const { return engine_.GetServices().scenes->FindObject(kStorageWarningName); }
    // Dereferences the sign, so the caller must first make sure that it exists.
    Vec2 SignCentre() const { return engine_.GetServices().ui->ScreenRect(*Sign()).Center(); }
    // The order matters: a missing sign ends the test before it is dereferenced, and a hidden one
    // before the draw list is searched.
    bool SignShown() const { return Sign() != nullptr && Sign()->ActiveInHierarchy() && SignDrawn(); }
    // The flag is set before the flush that should meet it. The counter makes each saved text new
    // ("painted 1", then "painted 2"), so a flush has a changed value to write.
    void SaveAPicture(bool fail) {
        stored_.fail = fail;
        preferences_->SetString("ColoringList0", "painted " + std::to_string(++saves_));
        preferences_->Flush();
        Frame();
    }
    void LoadScene(const char* name) {
        engine_.LoadSceneNow(name);
        Frame();
    }
    // Press and release come in separate frames at the same point, which makes one complete click.
    void Tap(Vec2 at) {
        Frame({true, true, false, at});
        Frame({false, false, true, at});
    }

    int clicks = 0;

private:
    bool SignDrawn() const {
        // Items are matched by the very texture the assets hold for the icon; `at` throws if no
        // texture has that name.
        const auto& texture = assets_.textures.at(std::string(content::kStorageWarningIcon));
        const DrawList& drawn = engine_.LastDrawList();
        return std::any_of(drawn.items.begin(), drawn.items.end(),
                           [&](const DrawItem& item) { return item.texture == texture; });
    }

    StoredPreferences stored_;
    std::unique_ptr<PreferenceCache> preferences_;
    RecordingApp app_;
    MemoryAssets assets_;
    NullDrawer drawer_;
    // Last member, so it goes first and never outlives the preferences, app services and assets it
    // points to.
    Engine engine_{EngineConfig{}};
    int saves_ = 0;
};

// The second save succeeds while the menu is active, and going back to the board must not bring
// the sign back.
TEST(StorageWarning, ShowsOnEverySceneWhileAFlushFailsAndGoesWithTheFirstOneThatSucceeds) {
    StorageWarningScenes app(false);
    EXPECT_FALSE(app.SignShown()) << "a store that keeps shows no sign";
    app.SaveAPicture(true);
    EXPECT_TRUE(app.SignShown()) << "on the board";
    app.LoadScene("Menu");
    EXPECT_TRUE(app.SignShown()) << "on the menu, after a scene load";
    app.SaveAPicture(false);
    EXPECT_FALSE(app.SignShown()) << "the flush succeeded";
    app.LoadScene("Board");
    EXPECT_FALSE(app.SignShown());
}

// The test makes no save: the constructor's scene load and single frame must be enough for the
// sign to appear.
TEST(StorageWarning, AStoreThatCannotBeWrittenShowsTheSignFromTheFirstFrame) {
    StorageWarningScenes app(true);
    EXPECT_TRUE(app.SignShown());
}

TEST(StorageWarning, ATouchOnTheSignReachesWhatIsUnderIt) {
    StorageWarningScenes app(true);
    // Without a visible sign the tap would hit the button anyway and prove nothing.
    ASSERT_TRUE(app.SignShown());
    app.Tap(app.SignCentre());
    EXPECT_EQ(app.clicks, 1) << "the button under the sign was not clicked";
}

} // namespace
} // namespace quillory::testing
