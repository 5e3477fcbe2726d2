// The primary pointer (mouse button 0, or the first touch), sampled once per frame.
#pragma once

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

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Input() = default;
    Input(const Input&) = default;
    Input& operator=(const Input&) = default;
    Input(Input&&) = default;
    Input& operator=(Input&&) = default;
};

} // namespace quillory
