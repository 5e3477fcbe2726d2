/*
 * Keeps no record of the open check: each Ask searches the scene's objects for a live gate and
 * creates a new one only when it finds none.
 */
#include "shell/ParentsGateOpener.h"

#include "shell/ParentsGate.h"

namespace quillory {

void ParentsGateOpener::Ask(std::function<void()> passed) {
    if (services_ == nullptr || services_->scenes == nullptr) {
        return;
    }
    if (OpenGate(*services_->scenes) != nullptr) {
        if (services_->log != nullptr) {
            services_->log->Info("A parents' check is already open; the new one is not shown");
        }
        return;
    }
    services_->scenes->CreateObject("ParentsGate").Add<ParentsGate>(std::move(passed));
}

ParentsGate* ParentsGateOpener::OpenGate(const SceneControl& scenes) {
    ParentsGate* open = nullptr;
    scenes.ForEachObject([&open](SceneObject& object) {
        // A gate closed earlier in this frame is destroyed but may still be listed, so it must not
        // count as open.
        if (open == nullptr && object.IsAlive() && object.ActiveInHierarchy()) {
            open = object.Get<ParentsGate>();
        }
    });
    return open;
}

} // namespace quillory
