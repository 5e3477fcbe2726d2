// The pointer sample of the current frame, as the backend handed it to the frame loop.
#pragma once

#include "platform/Input.h"

namespace quillory {

class PointerInput : public Input {
public:
    const PointerState& Pointer() const override { return pointer_; }
    double LastReleaseSeconds() const override { return lastRelease_; }
    // The sample of the frame at game time `now` (seconds).
    void Set(const PointerState& pointer, double now) {
        pointer_ = pointer;
        if (pointer.released) {
            lastRelease_ = now;
        }
    }

private:
    PointerState pointer_{};
    double lastRelease_ = kNever;
};

} // namespace quillory
