// Component hooks around activation, late additions and destruction, and the tree order in
// which objects are visited.
#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Drives an engine with probe components that write their hook calls into a journal, then compares
// the journal's lines, so the order of calls counts as well as their number. A test first calls
// Load, which runs the scene builder and empties the journal, then changes the tree or its active
// flags, runs frames and reads what was written. Object pointers taken inside the builder are used
// later from the test body. The default drawer adds nothing to the journal; the destruction test
// passes its own drawer to place drawing and presenting among the hooks.
class LifecycleTest : public ::testing::Test {
protected:
    LifecycleTest() : engine({320, 200, 1}), drawer(nullptr) {}

    // Loads a scene built by `build`, then forgets the creation hooks.
    void Load(const std::function<void(SceneControl&)>& build) {
        // The builder is copied into the registered callback, so it does not depend on the
        // caller's temporary. Its by-reference captures stay valid because the scene is loaded
        // before Load returns.
        engine.RegisterScene("scene", [build](SceneControl& scenes, const Services&) { build(scenes); });
        engine.LoadSceneNow("scene");
        journal.Clear();
    }
    void Frame() { engine.RunFrame(Idle(), kStep, drawer); }
    SceneControl& Scenes() { return *engine.GetServices().scenes; }
    // For tests where the full list would be too long to spell out; matches whole lines only.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(journal.lines.begin(), journal.lines.end(), line));
    }

    // Declared before the engine and so destroyed after it: components are given this journal and
    // may still write to it while the engine is torn down.
    Journal journal;
    Engine engine;
    RecordingDrawer drawer;
};

TEST_F(LifecycleTest, AComponentAddedAfterTheBuildIsCreatedAndEnabledAtOnceAndStartsNextFrame) {
    SceneObject* host = nullptr;
    Load([&](SceneControl& scenes) { host = &scenes.CreateObject("host"); });
    host->Add<ProbeComponent>(journal, "late");
    EXPECT_THAT(journal.lines, ElementsAre("late.create", "late.enable"));
    // Splits the log in two, separating what Add causes by itself from what has to wait for a
    // frame.
    journal.Clear();
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("late.start", "late.frame", "late.late"));
}

TEST_F(LifecycleTest, AComponentAddedToAnInactiveObjectIsCreatedButEnabledOnlyOnActivation) {
    SceneObject* host = nullptr;
    Load([&](SceneControl& scenes) {
        host = &scenes.CreateObject("host");
        // Switched off before the component is added, so Add can only create it.
        host->SetActive(false);
    });
    host->Add<ProbeComponent>(journal, "probe");
    // A whole frame passes while the object is inactive; it must add neither enable nor start to
    // the lone create line.
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("probe.create"));
    journal.Clear();
    host->SetActive(true);
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("probe.enable", "probe.start", "probe.frame", "probe.late"));
}

TEST_F(LifecycleTest, AnInactiveParentSilencesItsChildrenAndReactivationEnablesThemAgainStartingOnlyOnce) {
    SceneObject* parent = nullptr;
    Load([&](SceneControl& scenes) {
        parent = &scenes.CreateObject("parent");
        scenes.CreateObject("child", parent).Add<ProbeComponent>(journal, "child");
    });
    // Uses up the child's one start, which is why the list after reactivation has enable but no
    // start.
    Frame();
    parent->SetActive(false);
    journal.Clear();
    Frame();
    EXPECT_THAT(journal.lines, IsEmpty());
    // The child's own flag stays true while its parent is off; only the combined state through its
    // ancestors turns false. That is how it comes back without being switched on itself.
    EXPECT_FALSE(parent->Child(0).ActiveInHierarchy());
    EXPECT_TRUE(parent->Child(0).ActiveSelf());

    parent->SetActive(true);
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("child.enable", "child.frame", "child.late"));
}

TEST_F(LifecycleTest, AnObjectBuiltInactiveStartsOnItsFirstActiveFrame) {
    SceneObject* sleeper = nullptr;
    Load([&](SceneControl& scenes) {
        sleeper = &scenes.CreateObject("sleeper");
        sleeper->Add<ProbeComponent>(journal, "sleeper");
        sleeper->SetActive(false);
    });
    // Two frames go by while the object is inactive, and neither may use up the start that is
    // still owed.
    Frame();
    Frame();
    EXPECT_THAT(journal.lines, IsEmpty());
    sleeper->SetActive(true);
    Frame();
    EXPECT_THAT(journal.lines,
                ElementsAre("sleeper.enable", "sleeper.start", "sleeper.frame", "sleeper.late"));
}

TEST_F(LifecycleTest, MovingAnObjectUnderAnInactiveParentSilencesIt) {
    SceneObject* hidden = nullptr;
    SceneObject* mover = nullptr;
    Load([&](SceneControl& scenes) {
        hidden = &scenes.CreateObject("hidden");
        hidden->SetActive(false);
        mover = &scenes.CreateObject("mover");
        mover->Add<ProbeComponent>(journal, "mover");
    });
    // The mover's own active flag is never touched; its silence comes from the new parent alone.
    mover->SetParent(hidden);
    Frame();
    EXPECT_THAT(journal.lines, IsEmpty());
    // A null parent makes it a root again. No frame ran while it was active, so start is still due
    // and follows enable.
    mover->SetParent(nullptr);
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("mover.enable", "mover.start", "mover.frame", "mover.late"));
}

TEST_F(LifecycleTest, DestroyEndsTheObjectAtOnceButFreesItAndItsChildrenAfterPresenting) {
    // Shares the journal, so the draw and present lines show where in the frame the destroy hooks
    // fall.
    RecordingDrawer journaling(&journal);
    SceneObject* doomed = nullptr;
    Load([&](SceneControl& scenes) {
        // Created first, so its frame hook comes before those of the doomed objects and can still
        // prevent them.
        auto& killer = scenes.CreateObject("killer").Add<ProbeComponent>(journal, "killer");
        doomed = &scenes.CreateObject("doomed");
        doomed->Add<ProbeComponent>(journal, "doomed");
        scenes.CreateObject("doomed child", doomed).Add<ProbeComponent>(journal, "child");
        killer.onFrame = [&] {
            // Destroy takes effect for lookups and IsAlive straight away, yet the pointer may
            // still be read here because the object is freed only after presenting.
            doomed->Destroy();
            journal.Add(doomed->IsAlive() ? "still alive" : "not alive");
            journal.Add(Scenes().FindObject("doomed child") == nullptr ? "child gone" : "child listed");
        };
    });
    // All starts come before the first frame hook, so the doomed pair still start although they
    // never get a frame. The parent's destroy line precedes its child's.
    engine.RunFrame(Idle(), kStep, journaling);
    // The killer runs first: the doomed ones get no frame call once destroyed.
    EXPECT_THAT(journal.lines, ElementsAre("killer.start", "doomed.start", "child.start", "killer.frame",
                                           "not alive", "child gone", "killer.late", "draw", "present",
                                           "doomed.destroy", "child.destroy"));
    // Looked up by name, since the pointer must not be followed after this frame.
    EXPECT_EQ(Scenes().FindObject("doomed"), nullptr);
}

TEST_F(LifecycleTest, HooksThatAddAndDestroyObjectsDuringAPassDoNotBreakIt) {
    Load([&](SceneControl& scenes) {
        auto& spawner = scenes.CreateObject("spawner").Add<ProbeComponent>(journal, "spawner");
        spawner.onFrame = [&] {
            // Fifty additions from inside one hook would usually make a std::vector of objects
            // reallocate, so a pass holding iterators into it would fail here.
            for (int i = 0; i < 50; ++i) {
                Scenes().CreateObject("spawned").Add<ProbeComponent>(journal, "spawned");
            }
            // The victim comes after the spawner in tree order, so it is destroyed before its own
            // frame hook is due.
            Scenes().FindObject("victim")->Destroy();
            // Adds to the very object whose component is running, changing that object's component
            // list in the middle of the pass.
            spawner.Owner().Add<ProbeComponent>(journal, "sibling");
        };
        scenes.CreateObject("victim").Add<ProbeComponent>(journal, "victim");
        scenes.CreateObject("bystander").Add<ProbeComponent>(journal, "bystander");
    });
    Frame();
    EXPECT_EQ(Count("victim.frame"), 0);
    EXPECT_EQ(Count("victim.destroy"), 1);
    EXPECT_EQ(Count("bystander.frame"), 1);
    EXPECT_EQ(Count("spawned.create"), 50);
    EXPECT_EQ(Count("spawned.frame"), 0) << "objects made during the pass start next frame";
    EXPECT_EQ(Count("sibling.enable"), 1);
}

TEST_F(LifecycleTest, ForEachObjectVisitsParentsBeforeChildrenInChildOrderAndKeptObjectsLast) {
    Load([&](SceneControl& scenes) {
        SceneObject& a = scenes.CreateObject("a");
        SceneObject& kept = scenes.CreateObject("kept");
        SceneObject& b = scenes.CreateObject("b");
        // Begins as a root and moves under a only after a1 exists, so it lands behind a1 although
        // it was created earlier.
        SceneObject& a2 = scenes.CreateObject("a2");
        scenes.CreateObject("a1", &a);
        scenes.CreateObject("b1", &b);
        a2.SetParent(&a);
        // Child(0) is a1 here, because a2 was appended after it.
        scenes.CreateObject("a1x", &a.Child(0));
        // Second among the roots by creation, but keeping it moves it behind b in the visit.
        kept.KeepAcrossScenes();
        // Destroyed while the scene is still being built, so the visit must skip it.
        scenes.CreateObject("gone", &b).Destroy();
    });
    std::vector<std::string> names;
    Scenes().ForEachObject([&](SceneObject& object) { names.push_back(object.Name()); });
    EXPECT_THAT(names, ElementsAre("a", "a1", "a1x", "a2", "b", "b1", "kept")) << Joined(names);
}

TEST_F(LifecycleTest, SetParentToTheSameParentKeepsTheChildOrder) {
    SceneObject* parent = nullptr;
    Load([&](SceneControl& scenes) {
        parent = &scenes.CreateObject("parent");
        scenes.CreateObject("first", parent);
        scenes.CreateObject("second", parent);
    });
    // Removing and appending the child again would give second, first; the call has to leave the
    // list alone.
    parent->Child(0).SetParent(parent);
    ASSERT_EQ(parent->ChildCount(), 2);
    EXPECT_EQ(parent->Child(0).Name(), "first");
    EXPECT_EQ(parent->Child(1).Name(), "second");
}

TEST_F(LifecycleTest, KeepingAChildDetachesItSoItSurvivesWithoutItsParent) {
    engine.RegisterScene("next", [](SceneControl&, const Services&) {});
    Load([&](SceneControl& scenes) {
        SceneObject& parent = scenes.CreateObject("parent");
        scenes.CreateObject("child", &parent).Add<ProbeComponent>(journal, "child");
    });
    // The child leaves its parent before the scene change, otherwise it would go away together
    // with it.
    Scenes().FindObject("child")->KeepAcrossScenes();
    engine.LoadSceneNow("next");
    EXPECT_EQ(Scenes().FindObject("parent"), nullptr);
    // Stops the test on null, since the next line follows the pointer.
    ASSERT_NE(Scenes().FindObject("child"), nullptr);
    EXPECT_EQ(Scenes().FindObject("child")->Parent(), nullptr);
    EXPECT_EQ(Count("child.destroy"), 0);
}

} // namespace
} // namespace quillory
