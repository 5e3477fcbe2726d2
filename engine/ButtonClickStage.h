// Turns a press and a release over the same interactable, active button into a click: the
// button's listeners run in order on the release frame. A press taken over by a drag clicks nothing.
#pragma once

#include "engine/UiPointerStage.h"
#include "platform/Ui.h"

namespace quillory {

class ButtonClickStage : public UiPointerStage {
public:
    void Handle(const UiPointerFrame& frame) override;
    void Forget(const SceneObject& object) override;
    void CancelPress() override {
        pressed_ = nullptr;
        ShowHeld(nullptr);
    }

    // The button of the topmost element: on that element or the nearest ancestor that has one.
    static UiButton* ButtonAt(std::span<SceneObject* const> underPointer);

private:
    // Marks the one button drawn pressed, if any, and unmarks the one before.
    void ShowHeld(UiButton* button);

    UiButton* pressed_ = nullptr;
    UiButton* held_ = nullptr;
};

} // namespace quillory
