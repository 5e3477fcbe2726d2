// Runs staged routines and delayed named calls: a routine's first step runs when it is started, later
// steps at frame step 4 (next frame, seconds of game time) or 7 (end of frame). What a component
// asked for ends when its object is destroyed; its routines also end when the object is deactivated.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Routines.h"
#include "platform/SceneGraph.h"

namespace quillory {

class RoutineScheduler : public RoutineRunner {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}

    void Start(Component& owner, Routine routine) override;
    void CallLater(Component& owner, std::string name, double seconds) override;

    // The number of the frame now running (or of the last one, between frames).
    void BeginFrame(uint64_t frame) { frame_ = frame; }
    // Frame step 4: routines waiting for the next frame or for seconds, then due named calls.
    void ResumeFrameWaits();
    // Frame step 7.
    void ResumeEndOfFrame();

    // The object was deactivated: its routines end. Named calls stay (they only need a live owner).
    void StopRoutinesOf(const SceneObject& object);
    // The object was destroyed: its routines and named calls end.
    void StopAllOf(const SceneObject& object);

    size_t RunningCount() const;
    size_t PendingCallCount() const;

private:
    struct Waiting {
        Routine routine;
        const SceneObject* object = nullptr;
        WaitKind kind = WaitKind::NextFrame;
        uint64_t readyFrame = 0; // NextFrame: the first frame that may resume it
        double since = 0.0;      // Seconds: game time when the wait began
        double seconds = 0.0;
        bool ended = false;
    };
    struct NamedCall {
        Component* owner = nullptr;
        const SceneObject* object = nullptr;
        std::string name;
        double due = 0.0;
        bool ended = false;
    };

    void StepAndArm(Waiting& waiting);
    bool SecondsPassed(double since, double seconds) const;
    void Sweep();

    const Clock& clock_;
    uint64_t frame_ = 0;
    int depth_ = 0; // > 0 while a routine step or a named call runs: ended entries are kept till then
    std::vector<std::unique_ptr<Waiting>> routines_;
    std::vector<std::unique_ptr<NamedCall>> calls_;
};

} // namespace quillory
