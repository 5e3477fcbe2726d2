// Work done away from the main thread. A job runs on a worker thread and touches only what it owns
// (what it captured): never a scene object, a component or a service. Its completion then runs on
// the main thread at a fixed point of a frame, in posting order: that is where results meet the scene.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace quillory {

class BackgroundWork {
public:
    virtual ~BackgroundWork() = default;

    // Queues `job` for a worker (jobs start in posting order); `completion` runs on the main thread
    // after the job has finished and after every completion posted earlier. Neither may throw.
    // Should the engine go away first, the job finishes or is skipped and the completion is dropped.
    virtual void Post(std::function<void()> job, std::function<void()> completion) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork&) = default;
    BackgroundWork& operator=(const BackgroundWork&) = default;
    BackgroundWork(BackgroundWork&&) = default;
    BackgroundWork& operator=(BackgroundWork&&) = default;
};

// Posts a job that makes a value and a completion that receives it on the main thread, moved, not
// copied. Without background work (work is nullptr) both run at once, one after the other.
template <typename Job, typename Completion>
void PostForResult(BackgroundWork* work, Job job, Completion completion) {
    using Result = std::invoke_result_t<Job&>;
    if (work == nullptr) {
        completion(job());
        return;
    }
    auto result = std::make_shared<std::optional<Result>>();
    work->Post([result, job = std::move(job)]() mutable { result->emplace(job()); },
               [result, completion = std::move(completion)]() mutable { completion(std::move(**result)); });
}

} // namespace quillory
