// The order of one frame and of scene loads, seen through the hooks, routines and drawer that
// write to one journal.
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAre;

// Adds its first line inside the call that starts it, since a routine runs straight away up to its
// first wait; the second line follows when next-frame routines are resumed. The journal is held by
// reference across that wait, so it has to outlive the routine.
Routine StepEachFrame(Journal& journal) {
    journal.Add("routine.first");
    co_await WaitNextFrame{};
    journal.Add("routine.next");
}

// Differs from the routine above in its wait alone: the second line falls due at the end of the
// same frame, once drawing is over.
Routine AtEndOfFrame(Journal& journal) {
    journal.Add("routine.first");
    co_await WaitEndOfFrame{};
    journal.Add("routine.end");
}

class FrameOrderTest : public ::testing::Test {
protected:
    FrameOrderTest() : engine({320, 200, 7}), drawer(&journal) {}

    // Declared ahead of the engine and the drawer, and therefore destroyed after them. Components
    // keep a reference to it and the drawer a pointer, so the order of these members matters.
    Journal journal;
    Engine engine;
    RecordingDrawer drawer;
};

TEST_F(FrameOrderTest, CreationThenEnableAfterTheBuilderThenStartBeforeTheFirstFrame) {
    // Registering a scene only stores the builder; it runs when the scene is loaded.
    engine.RegisterScene("only", [&](SceneControl& scenes, const Services&) {
        SceneObject& parent = scenes.CreateObject("parent");
        parent.Add<ProbeComponent>(journal, "parent");
        scenes.CreateObject("child", &parent).Add<ProbeComponent>(journal, "child");
        journal.Add("builder done");
    });
    engine.LoadSceneNow("only");
    // The builder writes its line last, yet it comes first here, so adding a component runs no
    // hook while the scene is being built. Both creates then come before either enable, parent
    // before child.
    EXPECT_THAT(journal.lines, ElementsAre("builder done", "parent.create", "child.create", "parent.enable",
                                           "child.enable"));
    journal.Clear();

    engine.RunFrame(Idle(), kStep, drawer);
    // Start belongs to the first frame, not to the load, and both components have started before
    // either gets its frame hook.
    EXPECT_THAT(journal.lines, ElementsAre("parent.start", "child.start", "parent.frame", "child.frame",
                                           "parent.late", "child.late", "draw", "present"));
    journal.Clear();

    // The second frame shows that start is not repeated.
    engine.RunFrame(Idle(), kStep, drawer);
    EXPECT_THAT(journal.lines,
                ElementsAre("parent.frame", "child.frame", "parent.late", "child.late", "draw", "present"));
}

TEST_F(FrameOrderTest, ANoticeReachesEveryCreatedComponentAtOnceButNotTheDestroyedOnes) {
    // Filled in by the builder, because the object is destroyed from outside it, after a frame has
    // run.
    SceneObject* doomed = nullptr;
    engine.RegisterScene("only", [&](SceneControl& scenes, const Services&) {
        scenes.CreateObject("shown").Add<ProbeComponent>(journal, "shown");
        SceneObject& hidden = scenes.CreateObject("switched off");
        hidden.Add<ProbeComponent>(journal, "off");
        hidden.SetActive(false);
        SceneObject& kept = scenes.CreateObject("kept");
        kept.Add<ProbeComponent>(journal, "kept");
        kept.KeepAcrossScenes();
        doomed = &scenes.CreateObject("doomed");
        doomed->Add<ProbeComponent>(journal, "doomed");
    });
    engine.LoadSceneNow("only");
    engine.RunFrame(Idle(), kStep, drawer);
    doomed->Destroy(); // freed at the end of the next frame; it hears nothing before
    journal.Clear();

    // No frame runs between clearing the journal and the check, so the lines can come only from
    // Notify itself. The second notice goes out after the first has reached all three listeners.
    engine.Notify(AppNotice::Hidden);
    engine.Notify(AppNotice::Quitting);
    EXPECT_THAT(journal.lines, ElementsAre("shown.hidden", "off.hidden", "kept.hidden", "shown.quitting",
                                           "off.quitting", "kept.quitting"))
        << "in tree order, inactive objects included, and without a frame";
}

TEST_F(FrameOrderTest, LateFrameComesAfterEveryFrameCallAndAfterNextFrameRoutines) {
    engine.RegisterScene("only", [&](SceneControl& scenes, const Services&) {
        auto& first = scenes.CreateObject("first").Add<ProbeComponent>(journal, "first");
        // `first` is a reference, so the hook refers to the component itself and not to a local of
        // the builder, which has returned by the time the hook runs.
        first.onStart = [&] { first.Platform().routines->Start(first, StepEachFrame(journal)); };
        scenes.CreateObject("second").Add<ProbeComponent>(journal, "second");
    });
    // Loads by index: scenes are numbered from 0 in the order they were registered.
    engine.LoadSceneNow(0);
    journal.Clear();

    engine.RunFrame(Idle(), kStep, drawer);
    // The routine runs up to its wait inside Start, which puts "routine.first" between the two
    // start hooks. It does not resume in this frame, although frame hooks still follow.
    EXPECT_THAT(journal.lines, ElementsAre("first.start", "routine.first", "second.start", "first.frame",
                                           "second.frame", "first.late", "second.late", "draw", "present"));
    journal.Clear();

    engine.RunFrame(Idle(), kStep, drawer);
    // Due in the second frame, the routine resumes once both frame hooks are done and before the
    // first late hook, so late hooks can see what it changed.
    EXPECT_THAT(journal.lines, ElementsAre("first.frame", "second.frame", "routine.next", "first.late",
                                           "second.late", "draw", "present"));
}

TEST_F(FrameOrderTest, EndOfFrameRoutinesResumeAfterDrawingAndBeforePresenting) {
    engine.RegisterScene("only", [&](SceneControl& scenes, const Services&) {
        auto& probe = scenes.CreateObject("probe").Add<ProbeComponent>(journal, "probe");
        // Starts a new routine on each frame hook; the test runs one frame, so there is one pair
        // of routine lines.
        probe.onFrame = [&] { probe.Platform().routines->Start(probe, AtEndOfFrame(journal)); };
    });
    engine.LoadSceneNow(0);
    engine.RunFrame(Idle(), kStep, drawer);
    // The journal was not cleared after the load, so create and enable are part of the list. The
    // late hook runs while the routine is waiting, and "routine.end" needs the drawing to be
    // complete but comes ahead of presenting.
    EXPECT_THAT(journal.lines, ElementsAre("probe.create", "probe.enable", "probe.start", "probe.frame",
                                           "routine.first", "probe.late", "draw", "routine.end", "present"));
}

TEST_F(FrameOrderTest, ASceneLoadAskedForDuringAFrameHappensAfterPresentingAndBeforeTheNextFrame) {
    engine.RegisterScene("menu", [&](SceneControl& scenes, const Services&) {
        auto& leaver = scenes.CreateObject("leaver").Add<ProbeComponent>(journal, "leaver");
        // This only asks for the load. The rest of the frame still runs on the old scene, so the
        // music's frame hook and both late hooks follow.
        leaver.onFrame = [&] { leaver.Platform().scenes->LoadScene("board"); };
        SceneObject& music = scenes.CreateObject("music");
        music.Add<ProbeComponent>(journal, "music");
        music.KeepAcrossScenes();
    });
    engine.RegisterScene("board", [&](SceneControl& scenes, const Services&) {
        journal.Add("board built");
        scenes.CreateObject("board").Add<ProbeComponent>(journal, "board");
    });
    engine.LoadSceneNow("menu");
    journal.Clear();

    engine.RunFrame(Idle(), kStep, drawer);
    // The load takes place inside RunFrame, after "present": the old scene is destroyed first,
    // then the builder runs, then create and enable. The kept music object has no destroy line,
    // and the board's start is left to the next frame.
    EXPECT_THAT(journal.lines, ElementsAre("leaver.start", "music.start", "leaver.frame", "music.frame",
                                           "leaver.late", "music.late", "draw", "present", "leaver.destroy",
                                           "board built", "board.create", "board.enable"));
    const SceneControl& scenes = *engine.GetServices().scenes;
    // "menu" was registered first and has index 0, so "board" has index 1.
    EXPECT_EQ(scenes.ActiveSceneIndex(), 1);
    EXPECT_EQ(scenes.ActiveSceneName(), "board");
    EXPECT_EQ(scenes.FindObject("leaver"), nullptr);
    ASSERT_NE(scenes.FindObject("music"), nullptr);
    journal.Clear();

    engine.RunFrame(Idle(), kStep, drawer);
    // The music was created long before the board but now comes after it: kept objects follow
    // those of the active scene. It has no second start line either.
    EXPECT_THAT(journal.lines, ElementsAre("board.start", "board.frame", "music.frame", "board.late",
                                           "music.late", "draw", "present"));
}

TEST_F(FrameOrderTest, KeptObjectsKeepTheirChildrenAndStayStartedAcrossSeveralLoads) {
    engine.RegisterScene("a", [&](SceneControl& scenes, const Services&) {
        // The builder runs on each load while the keeper survives them, so without this check the
        // three loads would leave three keepers.
        if (scenes.FindObject("keeper") == nullptr) {
            SceneObject& keeper = scenes.CreateObject("keeper");
            // The probe sits on the child, while KeepAcrossScenes is called on the parent alone;
            // the test thus shows that keeping an object keeps what is below it.
            scenes.CreateObject("keeper child", &keeper).Add<ProbeComponent>(journal, "kept child");
            keeper.KeepAcrossScenes();
        }
        scenes.CreateObject("scene object");
    });
    engine.LoadSceneNow("a");
    // A frame must run here so that the child has started before the two reloads; otherwise its
    // start line would turn up in the last frame.
    engine.RunFrame(Idle(), kStep, drawer);
    engine.LoadSceneNow("a");
    engine.LoadSceneNow("a");
    journal.Clear();
    engine.RunFrame(Idle(), kStep, drawer);

    std::vector<std::string> names;
    engine.GetServices().scenes->ForEachObject([&](SceneObject& object) { names.push_back(object.Name()); });
    // One "scene object" remains after three loads, so each reload dropped the previous one.
    EXPECT_THAT(names, ElementsAre("scene object", "keeper", "keeper child"));
    EXPECT_THAT(journal.lines, ElementsAre("kept child.frame", "kept child.late", "draw", "present"));
}

struct UnknownScene {
    const char* name;
    // Makes the bad request; the test calls it from a frame hook with the scene control of the
    // running engine.
    std::function<void(SceneControl&)> ask;
    // GoogleTest finds this by argument-dependent lookup and prints the case by name; a
    // std::function has no readable form of its own.
    friend void PrintTo(const UnknownScene& c, std::ostream* os) { *os << c.name; }
};

class UnknownSceneTest : public ::testing::TestWithParam<UnknownScene> {};

TEST_P(UnknownSceneTest, LogsOneWarningAndChangesNothing) {
    Journal journal;
    RecordingLog log;
    Engine engine({320, 200, 1});
    engine.SetLog(&log);
    // The only scene registered, so 0 is the only valid index: 1 is just past the end, and
    // "nowhere" matches no name.
    engine.RegisterScene("menu", [&](SceneControl& scenes, const Services&) {
        auto& asker = scenes.CreateObject("asker").Add<ProbeComponent>(journal, "asker");
        asker.onFrame = [&] { GetParam().ask(*asker.Platform().scenes); };
    });
    engine.LoadSceneNow("menu");
    RecordingDrawer drawer;
    engine.RunFrame(Idle(), kStep, drawer);

    // The frame has ended by now, so the count covers both the request and the point where a load
    // would have been carried out: one warning in total.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_EQ(log.entries[0].first, LogLevel::Warning);
    EXPECT_EQ(engine.GetServices().scenes->ActiveSceneName(), "menu");
    EXPECT_NE(engine.GetServices().scenes->FindObject("asker"), nullptr);
    // Finding the object again is not enough, as a reload of "menu" would also create an "asker";
    // the missing destroy line rules that out.
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "asker.destroy"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, UnknownSceneTest,
    ::testing::Values(UnknownScene{"ByName", [](SceneControl& s) { s.LoadScene("nowhere"); }},
                      UnknownScene{"ByIndexPastTheEnd", [](SceneControl& s) { s.LoadScene(1); }},
                      UnknownScene{"ByNegativeIndex", [](SceneControl& s) { s.LoadScene(-1); }}),
    CaseName());

TEST(SceneLoadTest, LoadSceneNowWithAnUnknownNameWarnsAndKeepsTheActiveScene) {
    RecordingLog log;
    Engine engine({320, 200, 1});
    engine.SetLog(&log);
    engine.RegisterScene("splash",
                         [](SceneControl& scenes, const Services&) { scenes.CreateObject("logo"); });
    engine.LoadSceneNow("splash");
    // Differs from the registered name only in its capital letter, so this also shows that names
    // are matched by case.
    engine.LoadSceneNow("Splash");
    // The valid load before it must have logged nothing for the count to be one.
    ASSERT_EQ(log.entries.size(), 1u);
    EXPECT_NE(log.entries[0].second.find("Splash"), std::string::npos) << log.entries[0].second;
    EXPECT_EQ(engine.GetServices().scenes->ActiveSceneIndex(), 0);
    EXPECT_NE(engine.GetServices().scenes->FindObject("logo"), nullptr);
}

TEST(SceneLoadTest, ALoadAskedForBetweenFramesHappensBeforeTheNextFrame) {
    Journal journal;
    Engine engine({320, 200, 1});
    engine.RegisterScene("first", [](SceneControl&, const Services&) {});
    engine.RegisterScene("second", [&](SceneControl& scenes, const Services&) {
        scenes.CreateObject("probe").Add<ProbeComponent>(journal, "second");
    });
    engine.LoadSceneNow("first");
    engine.GetServices().scenes->LoadScene("second");
    // The request alone changes nothing yet; the old scene stays active until a frame is run.
    EXPECT_EQ(engine.GetServices().scenes->ActiveSceneName(), "first");
    RecordingDrawer drawer(&journal);
    engine.RunFrame(Idle(), kStep, drawer);
    // The pending load is carried out at the start of RunFrame, and the new scene then gets a full
    // frame in the same call, start included.
    EXPECT_THAT(journal.lines, ElementsAre("second.create", "second.enable", "second.start", "second.frame",
                                           "second.late", "draw", "present"));
}

} // namespace
} // namespace quillory
