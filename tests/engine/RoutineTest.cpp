// Staged routines and delayed calls, counted in frames of a fixed 1/60 s step.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAre;

// Counts the frames that have begun, so routines can say in which frame they ran.
class FrameCounter : public Component {
public:
    // The count is 0 until the first frame runs. Routines resume after this call within a frame,
    // so one that resumes in frame 3 reads 3.
    void OnFrame() override { ++frame; }
    int frame = 0;
};

// The suspended coroutine keeps references to the counter and the vector, not copies, so both must
// still exist whenever a frame may resume it.
Routine WaitThenNote(double seconds, const FrameCounter& counter, std::vector<int>& resumedAt) {
    co_await WaitSeconds{seconds};
    resumedAt.push_back(counter.frame);
}

// The loop has no exit, so the routine ends only when the runner stops resuming it. Noting before
// the wait records the frame it was started in as well.
Routine NoteEveryFrame(const FrameCounter& counter, std::vector<int>& frames) {
    for (;;) {
        frames.push_back(counter.frame);
        co_await WaitNextFrame{};
    }
}

class RoutineTest : public ::testing::Test {
protected:
    // The scene has to be registered before it is loaded, and loading it runs the lambda that
    // fills in owner and counter. No frame has run by the end, so a test starts with the counter
    // at 0.
    RoutineTest() : engine({320, 200, 1}) {
        engine.RegisterScene("scene", [this](SceneControl& scenes, const Services&) {
            owner = &scenes.CreateObject("owner");
            counter = &owner->Add<FrameCounter>();
        });
        engine.LoadSceneNow("scene");
    }
    RoutineRunner& Runner() { return *engine.GetServices().routines; }
    void Frames(int count) { RunIdleFrames(engine, drawer, count); }

    Journal journal; // outlives the engine, whose components write to it until they are destroyed
    Engine engine;
    RecordingDrawer drawer;
    // Both pointers refer to objects that belong to the scene. A test that destroys the owner must
    // not use them once further frames have run.
    SceneObject* owner = nullptr;
    FrameCounter* counter = nullptr;
};

struct SecondsCase {
    const char* name;
    double seconds;
    // Must be at least 2, since the test runs resumesOnFrame - 2 frames. A wait of 0.501 s is
    // 30.06 steps, so it takes 31 of them and ends on frame 32.
    int resumesOnFrame; // started during frame 1
    friend void PrintTo(const SecondsCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"seconds", c.seconds},
                           testing::Field{"resumesOnFrame", c.resumesOnFrame});
    }
};

class WaitSecondsTest : public RoutineTest, public ::testing::WithParamInterface<SecondsCase> {};

TEST_P(WaitSecondsTest, ResumesOnTheFirstFrameWhoseGameTimeHasPassedTheWait) {
    std::vector<int> resumedAt;
    Frames(1);
    Runner().Start(*counter, WaitThenNote(GetParam().seconds, *counter, resumedAt));
    // Together with frame 1 this stops one frame short of the expected one. For 0.5 s that is
    // frame 30, when 29/60 s have passed since the start.
    Frames(GetParam().resumesOnFrame - 2);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // vector.
    EXPECT_TRUE(resumedAt.empty()) << "resumed on frame " << resumedAt.front();
    // Runs the expected frame and two more, so a second resume would show up too.
    Frames(3);
    EXPECT_THAT(resumedAt, ElementsAre(GetParam().resumesOnFrame));
}

// Started between frames 1 and 2, at game time 1/60: frame f has game time f/60.
INSTANTIATE_TEST_SUITE_P(Waits, WaitSecondsTest,
                         ::testing::Values(SecondsCase{"HalfASecond", 0.5, 31},
                                           SecondsCase{"OneStep", kStep, 2},
                                           SecondsCase{"JustOverHalfASecond", 0.501, 32},
                                           SecondsCase{"TwoSeconds", 2.0, 121}),
                         CaseName());

TEST_F(RoutineTest, ARoutineRunsItsFirstStepAtOnceAndThenOnceEveryFrame) {
    std::vector<int> frames;
    Frames(2);
    Runner().Start(*counter, NoteEveryFrame(*counter, frames));
    // Checked before another frame runs: Start itself carried the routine to its first co_await.
    EXPECT_THAT(frames, ElementsAre(2));
    Frames(3);
    EXPECT_THAT(frames, ElementsAre(2, 3, 4, 5));
}

enum class OwnerEnd { Destroyed, Deactivated, ParentDeactivated };

struct OwnerEndCase {
    const char* name;
    OwnerEnd end;
    friend void PrintTo(const OwnerEndCase& c, std::ostream* os) { *os << c.name; }
};

class OwnerEndTest : public RoutineTest, public ::testing::WithParamInterface<OwnerEndCase> {};

TEST_P(OwnerEndTest, StopsTheOwnersRoutinesForGood) {
    SceneObject& parent = engine.GetServices().scenes->CreateObject("parent");
    owner->SetParent(&parent);
    std::vector<int> frames;
    Runner().Start(*counter, NoteEveryFrame(*counter, frames));
    Frames(2);
    switch (GetParam().end) {
    case OwnerEnd::Destroyed:
        owner->Destroy();
        break;
    case OwnerEnd::Deactivated:
        owner->SetActive(false);
        break;
    // The owner's own active flag stays set here; it becomes inactive only through its parent.
    case OwnerEnd::ParentDeactivated:
        parent.SetActive(false);
        break;
    }
    Frames(2);
    // A destroyed owner must not be touched again. In the other cases both objects are switched
    // on, whichever was off, and two more frames show that reactivating does not revive the
    // routine.
    if (GetParam().end != OwnerEnd::Destroyed) {
        owner->SetActive(true);
        parent.SetActive(true);
        Frames(2);
    }
    // 0 comes from the start before any frame, 1 and 2 from the frames before the owner's end.
    EXPECT_THAT(frames, ElementsAre(0, 1, 2));
}

INSTANTIATE_TEST_SUITE_P(Owners, OwnerEndTest,
                         ::testing::Values(OwnerEndCase{"Destroyed", OwnerEnd::Destroyed},
                                           OwnerEndCase{"Deactivated", OwnerEnd::Deactivated},
                                           OwnerEndCase{"ParentDeactivated", OwnerEnd::ParentDeactivated}),
                         CaseName());

Routine DestroyOwnAfterOneFrame(SceneObject& owner, Journal& journal) {
    co_await WaitNextFrame{};
    // Destroying the owner does not cut the running step short: the code up to the next co_await
    // still executes, and only the resume after it is withheld.
    owner.Destroy();
    journal.Add("after destroy");
    co_await WaitNextFrame{};
    journal.Add("should not run");
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectFinishesItsStepAndStops) {
    Runner().Start(*counter, DestroyOwnAfterOneFrame(*owner, journal));
    Frames(4);
    EXPECT_THAT(journal.lines, ElementsAre("after destroy"));
}

TEST_F(RoutineTest, CallLaterCallsTheNamedOperationOnceTheGameTimeHasPassed) {
    auto& probe = owner->Add<ProbeComponent>(journal, "ads");
    Frames(1);
    journal.Clear();
    Runner().CallLater(probe, "ShowBanner", 0.5);
    // Reaches frame 30, 29/60 s after the call and so one step too early.
    Frames(29);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "ads.call ShowBanner"), 0);
    Frames(1); // frame 31: 0.5 s after the call
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "ads.call ShowBanner"), 1);
    // Another half second, in which a repeating call would fire again.
    Frames(30);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "ads.call ShowBanner"), 1);
}

TEST_F(RoutineTest, CallLaterRunsBetweenFrameAndLateFrameCalls) {
    auto& probe = owner->Add<ProbeComponent>(journal, "p");
    Frames(1);
    Runner().CallLater(probe, "Now", 0.0);
    // Clearing after CallLater matters: had a zero delay called the probe at once, that line would
    // be wiped and the expected one missing.
    journal.Clear();
    Frames(1);
    EXPECT_THAT(journal.lines, ElementsAre("p.frame", "p.call Now", "p.late"));
}

TEST_F(RoutineTest, CallLaterIsDroppedWhenTheOwnerIsDestroyed) {
    auto& probe = owner->Add<ProbeComponent>(journal, "p");
    Runner().CallLater(probe, "Never", 0.1);
    owner->Destroy();
    // The delay is about 6 steps, so 20 frames go well past the moment the call was due.
    Frames(20);
    EXPECT_EQ(std::count(journal.lines.begin(), journal.lines.end(), "p.call Never"), 0);
}

} // namespace
} // namespace quillory
