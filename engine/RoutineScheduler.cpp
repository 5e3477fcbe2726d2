/*
 * Steps routines and fires delayed calls for components, then frees the entries that have ended.
 * Each resume pass walks a snapshot of pointers, because a step or a call may start new entries or
 * end existing ones. Ending an entry only sets its flag; Sweep erases flagged entries once no step
 * or call is on the stack. After a step that leaves its routine unfinished, StepAndArm records
 * what the routine waits for next, and the resume passes test that record.
 */
#include "engine/RoutineScheduler.h"

#include <algorithm>
#include <cassert>

namespace quillory {

namespace {

// Summed fixed steps drift by a few ulps; a wait of exactly n steps must still end after n steps.
constexpr double kTimeTolerance = 1e-9;

// The pointers outlive growth of the vector because each entry has its own heap allocation, and
// Sweep erases nothing while a step or call runs. Entries added during a pass are not in its
// snapshot.
template <typename Entry> std::vector<Entry*> Snapshot(const std::vector<std::unique_ptr<Entry>>& entries) {
    std::vector<Entry*> out;
    out.reserve(entries.size());
    for (const auto& entry : entries) {
        out.push_back(entry.get());
    }
    return out;
}

} // namespace

void RoutineScheduler::Start(Component& owner, Routine routine) {
    auto waiting = std::make_unique<Waiting>();
    waiting->routine = std::move(routine);
    waiting->object = &owner.Owner();
    // Listed before its first step, so that a step that ends its own object also ends the routine.
    Waiting& entry = *waiting;
    routines_.push_back(std::move(waiting));
    StepAndArm(entry);
    Sweep();
}

void RoutineScheduler::CallLater(Component& owner, std::string name, double seconds) {
    auto call = std::make_unique<NamedCall>();
    call->owner = &owner;
    call->object = &owner.Owner();
    call->name = std::move(name);
    // An absolute game time: 0.5 seconds asked for at 2.0 gives 2.5.
    call->due = clock_.SinceStart() + seconds;
    calls_.push_back(std::move(call));
}

void RoutineScheduler::StepAndArm(Waiting& waiting) {
    // A counter, not a flag: a step may start another routine, which nests a second StepAndArm
    // inside this one.
    ++depth_;
    waiting.routine.Step();
    --depth_;
    // The step may have ended its own entry through StopRoutinesOf, so the flag is read again
    // before arming.
    if (waiting.ended || waiting.routine.Done()) {
        waiting.ended = true;
        return;
    }
    waiting.kind = waiting.routine.Wait();
    if (waiting.kind == WaitKind::None) {
        waiting.kind = WaitKind::NextFrame; // an awaitable of another kind: try again next frame
    }
    // A routine armed in frame 7 gets 8, so one started before this frame's ResumeFrameWaits does
    // not step twice in frame 7.
    waiting.readyFrame = frame_ + 1;
    waiting.since = clock_.SinceStart();
    waiting.seconds = waiting.routine.WaitSecondsValue();
}

bool RoutineScheduler::SecondsPassed(double since, double seconds) const {
    return clock_.SinceStart() - since + kTimeTolerance >= seconds;
}

void RoutineScheduler::ResumeFrameWaits() {
    for (Waiting* waiting : Snapshot(routines_)) {
        if (waiting->ended) {
            continue;
        }
        const bool ready =
            (waiting->kind == WaitKind::NextFrame && frame_ >= waiting->readyFrame) ||
            (waiting->kind == WaitKind::Seconds && SecondsPassed(waiting->since, waiting->seconds));
        if (ready) {
            StepAndArm(*waiting);
        }
    }
    // Taken after the routines have stepped, so a call with zero delay made by one of those steps
    // fires in this same pass.
    for (NamedCall* call : Snapshot(calls_)) {
        if (!call->ended && SecondsPassed(call->due, 0.0)) {
            // Set before the call runs, so PendingCallCount no longer counts it while its owner
            // handles it.
            call->ended = true;
            ++depth_;
            call->owner->OnNamedCall(call->name);
            --depth_;
        }
    }
    Sweep();
}

void RoutineScheduler::ResumeEndOfFrame() {
    for (Waiting* waiting : Snapshot(routines_)) {
        if (!waiting->ended && waiting->kind == WaitKind::EndOfFrame) {
            StepAndArm(*waiting);
        }
    }
    Sweep();
}

void RoutineScheduler::StopRoutinesOf(const SceneObject& object) {
    for (const auto& waiting : routines_) {
        if (waiting->object == &object) {
            waiting->ended = true;
        }
    }
    Sweep();
}

void RoutineScheduler::StopAllOf(const SceneObject& object) {
    for (const auto& call : calls_) {
        if (call->object == &object) {
            call->ended = true;
        }
    }
    // Calls are flagged first because the Sweep at the end of StopRoutinesOf erases both kinds.
    StopRoutinesOf(object);
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& w) { return !w->ended; }));
}

size_t RoutineScheduler::PendingCallCount() const {
    return static_cast<size_t>(
        std::count_if(calls_.begin(), calls_.end(), [](const auto& c) { return !c->ended; }));
}

void RoutineScheduler::Sweep() {
    // A routine that ends its own object is still running its step: its frame is freed afterwards.
    if (depth_ > 0) {
        return;
    }
    std::erase_if(routines_, [](const auto& waiting) { return waiting->ended; });
    std::erase_if(calls_, [](const auto& call) { return call->ended; });
}

} // namespace quillory
