// Background work through the engine: jobs run on worker threads, completions on the main thread at
// the start of frame step 4, in posting order. With NextFrame timing a completion always arrives on
// the frame after its job was posted; with AsFinished a frame never waits for a busy job. Without
// threads (InlineWork) the jobs run on the main thread at step 4, within a budget per frame.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <latch>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::Each;
using ::testing::ElementsAre;

// Enough frames for any job of these tests to finish on a loaded machine; reaching it is a failure.
constexpr int kFrameLimit = 1'000'000;

Routine NoteEveryFrame(Journal& journal) {
    for (;;) {
        co_await WaitNextFrame{};
        journal.Add("routine");
    }
}

// One probe component that notes its hooks and a routine resumed every frame, so the journal shows
// where in the frame a completion lands.
class BackgroundWorkTest : public ::testing::Test {
protected:
    explicit BackgroundWorkTest(CompletionTiming timing = CompletionTiming::NextFrame, int threads = 2,
                                std::optional<InlineWork> inlineWork = std::nullopt)
        : engine(EngineConfig{320, 200, 1, timing, threads, inlineWork}) {
        engine.RegisterScene("scene", [this](SceneControl& scenes, const Services&) {
            probe = &scenes.CreateObject("probe").Add<ProbeComponent>(journal, "probe");
            probe->onStart = [this] { probe->Platform().routines->Start(*probe, NoteEveryFrame(journal)); };
        });
        engine.LoadSceneNow("scene");
        Frame();
        journal.Clear();
    }

    BackgroundWork& Work() { return *engine.GetServices().work; }
    void Frame() { engine.RunFrame(Idle(), kStep, drawer); }
    // Frames until `done` holds; false when it never did.
    template <typename Done> bool FramesUntil(Done done) {
        for (int i = 0; i < kFrameLimit && !done(); ++i) {
            Frame();
        }
        return done();
    }

    Journal journal;
    Engine engine;
    RecordingDrawer drawer;
    ProbeComponent* probe = nullptr;
};

TEST_F(BackgroundWorkTest, ACompletionArrivesAtStepFourOfTheNextFrameWaitingForItsJob) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::latch opened(1);
    std::thread::id jobThread;
    std::thread::id completionThread;
    Work().Post(
        [&] {
            opened.wait(); // still busy when the frame reaches step 4, unless the frame waits
            jobThread = std::this_thread::get_id();
        },
        [&] {
            completionThread = std::this_thread::get_id();
            journal.Add("completion");
        });
    probe->onFrame = [&] { opened.count_down(); };

    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("probe.frame", "completion", "routine", "probe.late"));
    EXPECT_NE(jobThread, mainThread);
    EXPECT_EQ(completionThread, mainThread);
}

TEST_F(BackgroundWorkTest, WorkPostedDuringAFrameArrivesOnTheFollowingOne) {
    probe->onFrame = [&] {
        probe->onFrame = nullptr;
        Work().Post([] {}, [&] { journal.Add("posted at step 3"); });
    };
    probe->onLateFrame = [&] {
        probe->onLateFrame = nullptr;
        Work().Post([] {}, [&] { journal.Add("posted at step 5"); });
    };
    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("probe.frame", "routine", "probe.late"));
    journal.Clear();

    Frame();
    EXPECT_THAT(journal.lines,
                ElementsAre("probe.frame", "posted at step 3", "posted at step 5", "routine", "probe.late"));
}

// Both timings keep the posting order and the main thread for completions, with threads or without.
struct TimingCase {
    const char* name;
    CompletionTiming timing;
    std::optional<InlineWork> inlineWork;
};
void PrintTo(const TimingCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

class EveryTiming : public BackgroundWorkTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    EveryTiming() : BackgroundWorkTest(GetParam().timing, 4, GetParam().inlineWork) {}
};

TEST_P(EveryTiming, CompletionsFollowThePostingOrderWhateverOrderTheJobsFinishIn) {
    constexpr int kJobs = 40;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<int> delivered;
    std::vector<std::thread::id> completionThreads;
    for (int i = 0; i < kJobs; ++i) {
        // Earlier jobs work longer, so later ones tend to finish first.
        const uint64_t rounds = uint64_t(kJobs - i) * 20'000;
        PostForResult(
            &Work(),
            [rounds, i] {
                std::vector<uint64_t> made{uint64_t(i)};
                uint64_t sum = 0;
                for (uint64_t r = 0; r < rounds; ++r) {
                    sum += r ^ uint64_t(i);
                }
                made.push_back(sum);
                return made;
            },
            [&](std::vector<uint64_t> made) {
                delivered.push_back(int(made.at(0)));
                completionThreads.push_back(std::this_thread::get_id());
            });
    }
    ASSERT_TRUE(FramesUntil([&] { return delivered.size() == size_t(kJobs); }))
        << delivered.size() << " delivered";

    std::vector<int> expected(kJobs);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(delivered, expected);
    EXPECT_THAT(completionThreads, Each(mainThread));
}

TEST_P(EveryTiming, WorkPostedByACompletionWaitsForALaterFrame) {
    uint64_t firstAt = 0;
    uint64_t secondAt = 0;
    Work().Post([] {},
                [&] {
                    firstAt = engine.FrameCount();
                    Work().Post([] {}, [&] { secondAt = engine.FrameCount(); });
                });
    ASSERT_TRUE(FramesUntil([&] { return secondAt != 0; }));
    EXPECT_GT(secondAt, firstAt);
}

INSTANTIATE_TEST_SUITE_P(
    BackgroundWork, EveryTiming,
    ::testing::Values(TimingCase{"AsFinished", CompletionTiming::AsFinished, {}},
                      TimingCase{"NextFrame", CompletionTiming::NextFrame, {}},
                      TimingCase{"InlineAsFinished", CompletionTiming::AsFinished, InlineWork{0.004}},
                      TimingCase{"InlineNextFrame", CompletionTiming::NextFrame, InlineWork{0.0}}),
    CaseName());

class WindowTiming : public BackgroundWorkTest {
protected:
    WindowTiming() : BackgroundWorkTest(CompletionTiming::AsFinished, 2) {}
};

TEST_F(WindowTiming, AFrameDoesNotWaitForABusyJobAndLaterCompletionsQueueBehindIt) {
    std::latch opened(1);
    std::latch quickDone(1);
    std::vector<std::string> delivered;
    Work().Post([&] { opened.wait(); }, [&] { delivered.emplace_back("slow"); });
    Work().Post([&] { quickDone.count_down(); }, [&] { delivered.emplace_back("quick"); });
    quickDone.wait();

    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_TRUE(delivered.empty()) << "the quick job's completion overtook the slow one's";

    opened.count_down();
    ASSERT_TRUE(FramesUntil([&] { return delivered.size() == 2; }));
    EXPECT_THAT(delivered, ElementsAre("slow", "quick"));
}

// No threads: the budget is spent on jobs at step 4, and their completions follow in the same step.
class InlineWindow : public BackgroundWorkTest {
protected:
    InlineWindow() : BackgroundWorkTest(CompletionTiming::AsFinished, 0, InlineWork{0.0}) {}
};

TEST_F(InlineWindow, AJobRunsOnTheMainThreadAtStepFourAndItsCompletionRightAfter) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id jobThread;
    Work().Post(
        [&] {
            jobThread = std::this_thread::get_id();
            journal.Add("job");
        },
        [&] { journal.Add("completion"); });
    EXPECT_TRUE(journal.lines.empty()) << "posting ran the job at once";

    Frame();
    EXPECT_THAT(journal.lines, ElementsAre("probe.frame", "job", "completion", "routine", "probe.late"));
    EXPECT_EQ(jobThread, mainThread);
}

TEST_F(InlineWindow, AnEmptyBudgetStillRunsOneJobEachFrameSoALongQueueSpreadsOverFrames) {
    std::vector<uint64_t> deliveredAt;
    for (int i = 0; i < 3; ++i) {
        Work().Post([] {}, [&] { deliveredAt.push_back(engine.FrameCount()); });
    }
    const uint64_t first = engine.FrameCount() + 1;
    for (int i = 0; i < 4; ++i) {
        Frame();
    }
    EXPECT_THAT(deliveredAt, ElementsAre(first, first + 1, first + 2));
}

TEST(InlineScripted, NextFrameTimingRunsEveryJobPostedBeforeTheFrameWhateverTheBudget) {
    Engine engine(EngineConfig{320, 200, 1, CompletionTiming::NextFrame, 0, InlineWork{0.0}});
    RecordingDrawer drawer;
    int delivered = 0;
    for (int i = 0; i < 5; ++i) {
        engine.GetServices().work->Post([] {}, [&] { ++delivered; });
    }
    engine.RunFrame(Idle(), kStep, drawer);
    EXPECT_EQ(delivered, 5);
}

TEST(BackgroundWorkTeardown, AnEngineGoingAwayWithJobsInFlightJoinsItsWorkersAndDropsTheCompletions) {
    constexpr int kQueued = 6;
    std::latch started(1);
    std::latch opened(1);
    std::vector<int> begun(kQueued + 1, 0);
    std::vector<int> ended(kQueued + 1, 0);
    int completions = 0;
    auto captured = std::make_shared<int>(0); // every job holds a copy: released when it ran or was skipped
    const std::weak_ptr<int> watch = captured;
    std::thread opener;
    {
        Engine engine(EngineConfig{320, 200, 1, CompletionTiming::AsFinished, 1});
        BackgroundWork& work = *engine.GetServices().work;
        work.Post(
            [&, captured] {
                begun[0] = 1;
                started.count_down();
                opened.wait();
                ended[0] = 1;
            },
            [&] { ++completions; });
        for (int i = 1; i <= kQueued; ++i) {
            work.Post(
                [&, captured, i] {
                    begun[size_t(i)] = 1;
                    ended[size_t(i)] = 1;
                },
                [&] { ++completions; });
        }
        captured.reset();
        started.wait();
        opener = std::thread([&] { opened.count_down(); }); // before or while the engine goes
    }
    opener.join();

    EXPECT_EQ(completions, 0);
    EXPECT_EQ(ended[0], 1) << "the running job was let finish";
    EXPECT_EQ(begun, ended) << "a job either ran whole or was skipped";
    EXPECT_TRUE(watch.expired()) << "what the jobs captured outlived the engine";
}

TEST(WorkerPoolThreads, TheDefaultPoolIsSmallButNeverEmpty) {
    const WorkerPool pool(0, CompletionTiming::AsFinished);
    EXPECT_GE(pool.ThreadCount(), 1);
    EXPECT_LE(pool.ThreadCount(), 4);
    EXPECT_EQ(WorkerPool(3, CompletionTiming::NextFrame).ThreadCount(), 3);
}

} // namespace
} // namespace quillory
