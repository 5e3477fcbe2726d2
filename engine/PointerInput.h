// The pointer and touch samples of the current frame, as the backend handed them to the frame loop.
#pragma once

#include <span>
#include <vector>

#include "platform/Input.h"

namespace quillory {

class PointerInput : public Input {
public:
    const PointerState& Pointer() const override { return pointer_; }
    double LastReleaseSeconds() const override { return lastRelease_; }
    std::span<const TouchPoint> Touches() const override { return touches_; }
    // The samples of the frame at game time `now` (seconds).
    void Set(const PointerState& pointer, std::span<const TouchPoint> touches, double now) {
        pointer_ = pointer;
        touches_.assign(touches.begin(), touches.end());
        if (pointer.released) {
            lastRelease_ = now;
        }
    }

private:
    PointerState pointer_{};
    double lastRelease_ = kNever;
    std::vector<TouchPoint> touches_;
};

} // namespace quillory
