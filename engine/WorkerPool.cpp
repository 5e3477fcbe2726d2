/*
 * Puts each posted task in two queues, one for whoever runs the job and one for the frame loop
 * that delivers its completion. The job side marks the shared task finished, and delivery takes
 * tasks strictly from the front, so a slow job holds back later completions even when their jobs
 * are done. Without threads the same queues serve one thread, which runs jobs just before it
 * delivers.
 */
#include "engine/WorkerPool.h"

#include <algorithm>
#include <cassert>
#include <chrono>

namespace quillory {

namespace {

constexpr int kMostWorkers = 4;

} // namespace

WorkerPool::WorkerPool(int threads, CompletionTiming timing) : timing_(timing) {
    const int count = threads > 0 ? threads : DefaultThreadCount();
    workers_.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        workers_.emplace_back([this] { WorkLoop(); });
    }
}

WorkerPool::WorkerPool(InlineWork budget, CompletionTiming timing) : timing_(timing), inline_(budget) {}

WorkerPool::~WorkerPool() {
    std::deque<std::shared_ptr<Task>> skipped;
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex: a worker between testing its wait condition and falling asleep
        // could otherwise miss the wake-up, and join would hang.
        stopping_ = true;
        skipped.swap(waiting_);
    }
    jobPosted_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    pending_.clear(); // dropped, not run: the scene they were meant for is going away
}

int WorkerPool::DefaultThreadCount() {
    const int hardware = static_cast<int>(std::thread::hardware_concurrency()); // 0 when unknown
    // An unknown count gives 0 - 1 = -1, raised to 1; 8 hardware threads give 7, cut to 4.
    return std::clamp(hardware - 1, 1, kMostWorkers);
}

void WorkerPool::Post(std::function<void()> job, std::function<void()> completion) {
    assert(job && completion && "a job and its completion");
    auto task = std::make_shared<Task>();
    task->job = std::move(job);
    task->completion = std::move(completion);
    // frame_ and pending_ are used here without the mutex, so Post belongs on the main thread.
    task->postedFrame = frame_;
    {
        const std::lock_guard lock(mutex_);
        if (stopping_) {
            return;
        }
        waiting_.push_back(task);
    }
    pending_.push_back(std::move(task));
    if (!inline_) {
        jobPosted_.notify_one();
    }
}

void WorkerPool::RunInlineJobs() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const auto budget = std::chrono::duration<double>(inline_->secondsPerFrame);
    bool ranOne = false;
    while (!waiting_.empty()) {
        const std::shared_ptr<Task>& task = waiting_.front();
        // A due job ignores the budget, because Deliverable would wait for it and no worker exists
        // to finish it. In frame 7 a job posted in frame 6 runs regardless; one posted in frame 7
        // runs only if it is the first or time is left.
        const bool due = timing_ == CompletionTiming::NextFrame && task->postedFrame < frame_;
        if (!due && ranOne && Clock::now() - start >= budget) {
            return;
        }
        task->job();
        task->job = nullptr;
        task->finished = true;
        waiting_.pop_front();
        ranOne = true;
    }
}

void WorkerPool::WorkLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobPosted_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) {
            return;
        }
        const std::shared_ptr<Task> task = std::move(waiting_.front());
        waiting_.pop_front();
        lock.unlock();
        task->job();
        task->job = nullptr; // what the job captured is released here, before the main thread looks
        lock.lock();
        // Set under the mutex, so a main thread that reads true also sees everything the job
        // wrote.
        task->finished = true;
        jobFinished_.notify_all();
    }
}

bool WorkerPool::Deliverable(const Task& task) {
    std::unique_lock lock(mutex_);
    if (timing_ == CompletionTiming::AsFinished) {
        return task.finished;
    }
    if (task.postedFrame >= frame_) {
        return false; // posted during this frame: it belongs to the next one
    }
    jobFinished_.wait(lock, [&task] { return task.finished; });
    return true;
}

void WorkerPool::DeliverCompletions() {
    if (inline_) {
        RunInlineJobs();
    }
    // Counted first: a completion may post more work, and that is delivered on a later frame.
    for (size_t due = pending_.size(); due > 0 && Deliverable(*pending_.front()); --due) {
        // Taken off the queue before the call, so work the completion posts joins a queue that no
        // longer holds it.
        const std::function<void()> completion = std::move(pending_.front()->completion);
        pending_.pop_front();
        completion();
    }
}

} // namespace quillory
