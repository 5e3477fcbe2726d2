// Where the app's frames run: a desktop window or the offscreen headless session. The script
// runner and the main loop drive either one the same way, a frame at a time.
#pragma once

#include "engine/FrameDrawer.h"
#include "platform/Input.h"

namespace quillory {

enum class FrameStatus {
    Running,
    Ended, // the window was closed or the app asked to quit: no more frames
};

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Runs one engine frame with this pointer sample and these touches.
    virtual FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) = 0;
    virtual FrameDrawer& Drawer() = 0;
};

} // namespace quillory
