#include "engine/ButtonClickStage.h"

#include <functional>
#include <utility>
#include <vector>

namespace quillory {

UiButton* ButtonClickStage::ButtonAt(std::span<SceneObject* const> underPointer) {
    if (underPointer.empty()) {
        return nullptr;
    }
    for (SceneObject* object = underPointer.front(); object != nullptr; object = object->Parent()) {
        if (auto* button = object->Get<UiButton>()) {
            return button;
        }
    }
    return nullptr;
}

void ButtonClickStage::Handle(const UiPointerFrame& frame) {
    if (frame.pointer.pressed) {
        pressed_ = ButtonAt(frame.underPointer);
    }
    // Pressed while the finger stays on it; sliding off lifts it, sliding back presses it again.
    const bool onIt =
        pressed_ != nullptr && !frame.pointer.released && ButtonAt(frame.underPointer) == pressed_;
    ShowHeld(onIt ? pressed_ : nullptr);
    if (!frame.pointer.released) {
        return;
    }
    UiButton* button = std::exchange(pressed_, nullptr);
    if (button == nullptr || button != ButtonAt(frame.underPointer) || !button->interactable ||
        !button->Owner().ActiveInHierarchy()) {
        return;
    }
    // A listener may change the list (or load a scene); the click runs the listeners it started with.
    const std::vector<std::function<void()>> listeners = button->onClick;
    for (const auto& listener : listeners) {
        if (listener) {
            listener();
        }
    }
}

void ButtonClickStage::ShowHeld(UiButton* button) {
    if (held_ == button) {
        return;
    }
    if (held_ != nullptr) {
        held_->held = false;
    }
    held_ = button;
    if (held_ != nullptr) {
        held_->held = true;
    }
}

void ButtonClickStage::Forget(const SceneObject& object) {
    if (pressed_ != nullptr && &pressed_->Owner() == &object) {
        pressed_ = nullptr;
    }
    if (held_ != nullptr && &held_->Owner() == &object) {
        held_ = nullptr;
    }
}

} // namespace quillory
