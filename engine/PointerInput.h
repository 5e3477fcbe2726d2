// The pointer sample of the current frame, as the backend handed it to the frame loop.
#pragma once

#include "platform/Input.h"

namespace quillory {

class PointerInput : public Input {
public:
    const PointerState& Pointer() const override { return pointer_; }
    void Set(const PointerState& pointer) { pointer_ = pointer; }

private:
    PointerState pointer_{};
};

} // namespace quillory
