// The engine's background work: a small fixed pool of worker threads that take jobs in posting
// order, and the completions that the frame loop delivers on the main thread at the start of
// step 4, oldest first. Only the pool's own queues are shared between threads, under one mutex.
// Where there are no threads (a browser page), the pool runs the jobs itself at step 4, as many
// as fit in a time budget per frame, so a long queue spreads over frames instead of stalling one.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/BackgroundWork.h"

namespace quillory {

// When a completion reaches the main thread.
enum class CompletionTiming {
    // A window: each frame delivers the completions whose jobs have finished by then.
    AsFinished,
    // Scripts and tests: on the frame after the job was posted, waiting for the job if it has not
    // finished, so two runs deliver every completion on the same frame.
    NextFrame,
};

// No worker threads: jobs run on the main thread at step 4 for up to this long a frame (at least
// one job a frame, and in NextFrame timing every job posted before the frame).
struct InlineWork {
    double secondsPerFrame = 0.004;
};

class WorkerPool : public BackgroundWork {
public:
    // threads 0: DefaultThreadCount().
    WorkerPool(int threads, CompletionTiming timing);
    WorkerPool(InlineWork budget, CompletionTiming timing);
    // Jobs not started yet are skipped, running ones finish; undelivered completions are dropped.
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;
    WorkerPool(WorkerPool&&) = delete;
    WorkerPool& operator=(WorkerPool&&) = delete;

    // min(4, hardware threads - 1), at least 1: the main thread keeps a core of its own.
    static int DefaultThreadCount();

    void Post(std::function<void()> job, std::function<void()> completion) override;

    // The number of the frame now running (or of the last one, between frames).
    void BeginFrame(uint64_t frame) { frame_ = frame; }
    // Frame step 4, on the main thread. A completion that posts more work waits for a later frame.
    void DeliverCompletions();

    int ThreadCount() const { return static_cast<int>(workers_.size()); }
    // Completions not delivered yet.
    size_t PendingCount() const { return pending_.size(); }

private:
    struct Task {
        std::function<void()> job;
        std::function<void()> completion;
        uint64_t postedFrame = 0;
        bool finished = false; // under mutex_
    };

    void WorkLoop();
    // The inline pool's share of step 4: runs waiting jobs until the budget is spent.
    void RunInlineJobs();
    // Whether the oldest pending completion may run now; in NextFrame timing this waits for its job.
    bool Deliverable(const Task& task);

    CompletionTiming timing_;
    std::optional<InlineWork> inline_; // set: no threads, the jobs run in RunInlineJobs
    uint64_t frame_ = 0;
    std::deque<std::shared_ptr<Task>> pending_; // main thread only, in posting order

    std::mutex mutex_;
    std::condition_variable jobPosted_;
    std::condition_variable jobFinished_;
    std::deque<std::shared_ptr<Task>> waiting_; // jobs no worker has taken yet
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace quillory
