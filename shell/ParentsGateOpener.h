// The run's parents' check: each Ask puts a ParentsGate over whatever the active scene shows, as
// a root object of that scene, so it goes with the scene and is drawn over all of its objects.
// While one is open, a further Ask is turned away.
#pragma once

#include "platform/ParentsCheck.h"
#include "platform/Services.h"

namespace quillory {

class ParentsGate;

class ParentsGateOpener : public ParentsCheck {
public:
    // The engine's services, which the check is made with; before this, Ask does nothing.
    void Attach(const Services& services) { services_ = &services; }

    void Ask(std::function<void()> passed) override;

    // The check on the screen now, if any.
    static ParentsGate* OpenGate(const SceneControl& scenes);

private:
    const Services* services_ = nullptr;
};

} // namespace quillory
