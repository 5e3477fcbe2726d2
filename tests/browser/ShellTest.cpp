// The splash's half second of game time, and the main menu controller: panels, click, rating and
// the "isPainting" preference.
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "shell/MainManager.h"
#include "shell/MusicController.h"
#include "shell/ParentsGate.h"
#include "shell/ParentsGateOpener.h"
#include "shell/Splash.h"
#include "tests/board/BoardHarness.h"
#include "tests/browser/BrowserTestKit.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {
namespace {

// Splash at build index 0, a menu scene with MainManager, two panels and the sound controller at 1.
class ShellHarness {
public:
    // The backing is built over `stored`, so `stored` must be declared above `preferences_`:
    // members are initialised in declaration order, whatever the order of this list. Tests read
    // what the menu wrote straight from `stored`.
    explicit ShellHarness(StoredPreferences initial = {}, double frameSeconds = 1.0 / 60.0)
        : stored(std::move(initial)), preferences_(std::make_unique<MemoryBacking>(stored)),
          frameSeconds_(frameSeconds) {
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio);
        engine_.SetAppServices(&app);
        gate.Attach(engine_.GetServices());
        engine_.SetParentsCheck(&gate);
        // Build indices follow the order of registration, so this scene is 0 and the menu below is
        // 1; swapping the two calls would break `Start(0)` and `Start(1)`.
        engine_.RegisterScene("Splash", [](SceneControl& scenes, const Services&) {
            scenes.CreateObject("Splash").Add<Splash>();
        });
        // The builder captures `this` and writes scene pointers into the harness, so a harness
        // must stay where it was constructed.
        engine_.RegisterScene("MainScene",
                              [this](SceneControl& scenes, const Services&) { BuildMenu(scenes); });
    }

    // Loads the scene without running a frame. The menu tests follow it with `Frames(1)` so the
    // scene's objects have started before anything is checked.
    void Start(int buildIndex) { engine_.LoadSceneNow(buildIndex); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.RunFrame({}, frameSeconds_, drawer_);
        }
    }
    int ActiveScene() const { return engine_.GetServices().scenes->ActiveSceneIndex(); }
    // Null while no check is open, which is how the tests tell that a check was closed.
    ParentsGate* OpenGate() const { return ParentsGateOpener::OpenGate(*engine_.GetServices().scenes); }
    // Replaces the gate the constructor installed; called before `Start`, so the menu runs without
    // a check from its first frame.
    void WithoutParentsCheck() { engine_.SetParentsCheck(nullptr); }

    StoredPreferences stored;
    RecordingAudio audio;
    RecordingApp app;
    ParentsGateOpener gate;
    // These three are set by `BuildMenu` and stay null until the menu scene is loaded. The scene
    // owns the objects; the harness just points at them.
    MainManager* menu = nullptr;
    SceneObject* coloring = nullptr;
    SceneObject* painting = nullptr;

private:
    void BuildMenu(SceneControl& scenes) {
        SceneObject& music = scenes.CreateObject("MusicController");
        // The clip's name is what `audio.played` lists, so the click test compares against
        // "click".
        music.Add<MusicController>().clickSound = std::make_shared<AudioClip>(AudioClip{"click", 1});
        scenes.CreateObject("SoundSource", &music).Add<AudioSource>();
        coloring = &scenes.CreateObject("ColoringPanel");
        painting = &scenes.CreateObject("PaintingPanel");
        // Both panels start hidden, so a panel found active later was opened by a button.
        coloring->SetActive(false);
        painting->SetActive(false);
        menu = &scenes.CreateObject("MainManager").Add<MainManager>();
        // The panels are wired after `Add` but before the first frame runs.
        menu->coloringMenu = coloring;
        menu->paintingMenu = painting;
    }

    PreferenceCache preferences_;
    double frameSeconds_;
    NullDrawer drawer_;
    // Declared last so it is destroyed first, while the preferences, audio, app services and gate
    // it was given by pointer still exist.
    Engine engine_{EngineConfig{}};
};

struct SplashCase {
    const char* name;
    double frameSeconds;
};
void PrintTo(const SplashCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"frameSeconds", c.frameSeconds});
}

class SplashTiming : public ::testing::TestWithParam<SplashCase> {};

// Started on the first frame, the wait ends on the first frame at least 0.5 s of game time later,
// whatever the frame length; the load happens at the end of that frame.
TEST_P(SplashTiming, LoadsBuildIndexOneAfterHalfASecondOfGameTime) {
    const double step = GetParam().frameSeconds;
    // The small subtraction keeps a quotient that rounds to just above a whole number from being
    // pushed up by one. 1/60 s gives 30, 0.1 s gives 5, 0.25 s gives 2, and 0.3 s gives ceil(1.67)
    // = 2.
    const int framesToWait = static_cast<int>(std::ceil(0.5 / step - 1e-9));
    ShellHarness h({}, step);
    h.Start(0);
    // The first frame merely starts the wait, so n frames amount to n - 1 steps of waiting: 29/60
    // s, 0.4 s, 0.25 s and 0.3 s, each short of half a second. One more frame brings them to 0.5,
    // 0.5, 0.5 and 0.6 s.
    h.Frames(framesToWait);
    EXPECT_EQ(h.ActiveScene(), 0) << framesToWait << " frames of " << step << " s: not half a second yet";
    h.Frames(1);
    EXPECT_EQ(h.ActiveScene(), 1);
}

INSTANTIATE_TEST_SUITE_P(Shell, SplashTiming,
                         ::testing::Values(SplashCase{"SixtyHertz", 1.0 / 60.0},
                                           SplashCase{"TenthSeconds", 0.1},
                                           SplashCase{"QuarterSeconds", 0.25}, SplashCase{"LongFrames", 0.3}),
                         CaseName{});

// An empty `stored` means the key is missing from storage, which is a different case from a stored
// 0.
struct StoredMenuCase {
    const char* name;
    std::optional<int> stored;
    int expected;
};
void PrintTo(const StoredMenuCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"stored", c.stored},
                       testing::Field{"expected", c.expected});
}

class IsPainting : public ::testing::TestWithParam<StoredMenuCase> {};

// Of the stored values tried, 1 alone survives as 1; a missing key, 2 and -1 end up as 0.
TEST_P(IsPainting, IsNormalisedWhenTheMenuStarts) {
    StoredPreferences initial;
    if (GetParam().stored) {
        initial.entries["isPainting"] = *GetParam().stored;
    }
    ShellHarness h(initial);
    h.Start(1);
    h.Frames(1);
    // Checked on the harness's own copy, not on `initial`. It must be an ASSERT: the `operator[]`
    // below would insert a missing key and hide that nothing was written.
    ASSERT_EQ(h.stored.entries.count("isPainting"), 1U) << "written and flushed at start";
    EXPECT_EQ(std::get<int>(h.stored.entries["isPainting"]), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Shell, IsPainting,
                         ::testing::Values(StoredMenuCase{"Absent", std::nullopt, 0},
                                           StoredMenuCase{"Colouring", 0, 0},
                                           StoredMenuCase{"Painting", 1, 1}, StoredMenuCase{"Two", 2, 0},
                                           StoredMenuCase{"Negative", -1, 0}),
                         CaseName{});

// No frame and no flush come between the click and the check, so the click itself has to bring the
// value to storage. Going to 1 and back to 0 shows that the second choice replaces the first.
TEST(MainManager, RecordsTheChosenMenuInStorage) {
    ShellHarness h;
    h.Start(1);
    h.Frames(1);
    h.menu->OnMenuButtonClicked(true);
    EXPECT_EQ(std::get<int>(h.stored.entries["isPainting"]), 1);
    h.menu->OnMenuButtonClicked(false);
    EXPECT_EQ(std::get<int>(h.stored.entries["isPainting"]), 0);
}

// Panel state is read right after each call, with no frame between, so the buttons must switch the
// panels at once.
TEST(MainManager, PanelsOpenIndependentlyAndBackHidesBoth) {
    ShellHarness h;
    h.Start(1);
    h.Frames(1);
    h.menu->BTNcoloringMenu();
    EXPECT_TRUE(h.coloring->ActiveSelf());
    EXPECT_FALSE(h.painting->ActiveSelf());
    h.menu->BTNpaintingMenu();
    EXPECT_TRUE(h.coloring->ActiveSelf()) << "the painting button leaves the colouring panel alone";
    EXPECT_TRUE(h.painting->ActiveSelf());
    h.menu->backbtn();
    EXPECT_FALSE(h.coloring->ActiveSelf());
    EXPECT_FALSE(h.painting->ActiveSelf());
}

// Two calls must leave two entries: a second click is not swallowed because the first was just
// played.
TEST(MainManager, ClicksOnTheControllersSource) {
    ShellHarness h;
    h.Start(1);
    h.Frames(1);
    h.menu->PlaySoundClick();
    h.menu->PlaySoundClick();
    EXPECT_THAT(h.audio.played, ::testing::ElementsAre("click", "click"));
}

TEST(MainManager, RateOpensTheStorePageOnceTheParentsCheckIsPassed) {
    ShellHarness h;
    h.Start(1);
    h.Frames(1);
    h.menu->Rate();
    ASSERT_NE(h.OpenGate(), nullptr);
    EXPECT_TRUE(h.app.urls.empty());
    // The address must be recorded by the time this call returns, as no frame follows. The check
    // above also proves that `Rate` alone opened nothing.
    h.OpenGate()->OnAnswerButtonClicked(h.OpenGate()->RightAnswer());
    EXPECT_THAT(h.app.urls, ::testing::ElementsAre(std::string(MainManager::kStoreUrl)));
}

TEST(MainManager, AWrongAnswerToTheParentsCheckOpensNothing) {
    ShellHarness h;
    h.Start(1);
    h.Frames(1);
    h.menu->Rate();
    // Picks the answer after the right one and wraps round, so the index stays in range: if the
    // right answer is the last, this gives 0.
    h.OpenGate()->OnAnswerButtonClicked((h.OpenGate()->RightAnswer() + 1) % ParentsGate::kAnswerCount);
    // A frame passes before the gate is looked up again, so a gate removed as late as the end of
    // the frame still counts as closed.
    h.Frames(1);
    EXPECT_EQ(h.OpenGate(), nullptr) << "a wrong answer closes the check";
    EXPECT_TRUE(h.app.urls.empty());
}

TEST(MainManager, WithoutAParentsCheckTheStorePageStaysShut) {
    ShellHarness h;
    h.WithoutParentsCheck();
    h.Start(1);
    h.Frames(1);
    h.menu->Rate();
    // The extra frame would catch a page opened late instead of inside `Rate`.
    h.Frames(1);
    EXPECT_TRUE(h.app.urls.empty()) << "no check is no yes";
}

} // namespace
} // namespace quillory::testing
