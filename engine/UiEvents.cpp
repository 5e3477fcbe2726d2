/*
 * Gates each pointer state on an active EventSystem, looks up the elements under it once, and
 * passes that one result through the stages in the order they were added. Cancelling and
 * forgetting skip the gate and reach every stage.
 */
#include "engine/UiEvents.h"

#include "engine/ButtonClickStage.h"
#include "engine/ScrollDragStage.h"

namespace quillory {

UiEvents::UiEvents(const SceneWorld& world, const UiSystem& ui, const GameClock& clock)
    : world_(world), ui_(ui) {
    // The callback keeps this object's address, so a UiEvents must stay where it was built.
    AddStage(std::make_unique<ScrollDragStage>(world, ui, clock, [this] { CancelPresses(); }));
    AddStage(std::make_unique<ButtonClickStage>());
}

void UiEvents::CancelPresses() {
    for (const auto& stage : stages_) {
        stage->CancelPress();
    }
}

bool UiEvents::SceneHasEventSystem() const {
    for (EngineObject* object : world_.LiveObjects()) {
        if (object->ActiveInHierarchy() && object->Get<EventSystem>() != nullptr) {
            return true;
        }
    }
    return false;
}

void UiEvents::Handle(const PointerState& pointer) {
    if (!SceneHasEventSystem()) {
        return;
    }
    std::vector<SceneObject*> under;
    if (pointer.pressed || pointer.held || pointer.released) {
        under = ui_.ElementsUnder(pointer.position);
    }
    // The frame only refers to `under`, which dies with this call, so no stage may keep the span.
    const UiPointerFrame frame{pointer, under};
    for (const auto& stage : stages_) {
        stage->Handle(frame);
    }
}

void UiEvents::Forget(const SceneObject& object) {
    for (const auto& stage : stages_) {
        stage->Forget(object);
    }
}

} // namespace quillory
