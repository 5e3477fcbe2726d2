// The primary pointer (mouse button 0, or the first touch), sampled once per frame, and when it
// was last released, so a scene can tell the second half of a double tap begun in the scene before.
#pragma once

#include <limits>

#include "Math.h"

namespace quillory {

struct PointerState {
    bool pressed = false;  // went down this frame
    bool held = false;     // is down this frame, the press frame included
    bool released = false; // went up this frame; held is then false
    Vec2 position{};       // screen pixels, origin bottom-left
};

class Input {
public:
    virtual ~Input() = default;
    virtual const PointerState& Pointer() const = 0;
    // Game time (seconds since the start) of the latest frame that reported a release, in any
    // scene; negative infinity before the first release.
    virtual double LastReleaseSeconds() const = 0;

    static constexpr double kNever = -std::numeric_limits<double>::infinity();
};

} // namespace quillory
