// One stage of the event system's pointer handling. Stages run in order once per frame (frame
// step 2) with the elements under the pointer; button clicks are one stage, and dragging
// widgets add their own stages beside it.
#pragma once

#include <span>

#include "platform/Input.h"
#include "platform/SceneGraph.h"

namespace quillory {

struct UiPointerFrame {
    const PointerState& pointer;
    std::span<SceneObject* const> underPointer; // topmost first; empty when the pointer is idle
};

class UiPointerStage {
public:
    virtual ~UiPointerStage() = default;
    virtual void Handle(const UiPointerFrame& frame) = 0;
    // The object is being destroyed: drop every reference to it and its components.
    virtual void Forget(const SceneObject& object) = 0;
    // Another stage took the press under way over (a drag began): nothing may come of it here.
    virtual void CancelPress() {}

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    UiPointerStage() = default;
    UiPointerStage(const UiPointerStage&) = default;
    UiPointerStage& operator=(const UiPointerStage&) = default;
    UiPointerStage(UiPointerStage&&) = default;
    UiPointerStage& operator=(UiPointerStage&&) = default;
};

} // namespace quillory
