// Where the app's frames run: a desktop window or the offscreen headless session. The script
// runner and the main loop drive either one the same way, a frame at a time.
#pragma once

#include "engine/FrameDrawer.h"
#include "platform/Input.h"

namespace quillory {

enum class FrameStatus {
    Running,
    Ended, // the window was closed, the app asked to quit or a quit signal came: no more frames
};

class FrameHost {
public:
    virtual ~FrameHost() = default;
    // Runs one engine frame with this pointer sample and these touches.
    virtual FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) = 0;
    virtual FrameDrawer& Drawer() = 0;
    // Changes the screen to width x height pixels, as a window resize or a rotation would; false
    // when this host's screen cannot change.
    virtual bool Resize(int width, int height) {
        (void)width;
        (void)height;
        return false;
    }

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    FrameHost() = default;
    FrameHost(const FrameHost&) = default;
    FrameHost& operator=(const FrameHost&) = default;
    FrameHost(FrameHost&&) = default;
    FrameHost& operator=(FrameHost&&) = default;
};

} // namespace quillory
