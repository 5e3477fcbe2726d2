// The backend side of drawing: turns a DrawList into pixels and keeps the last frame readable.
#pragma once

#include "DrawList.h"
#include "platform/Graphics.h"

namespace quillory {

class FrameDrawer {
public:
    virtual ~FrameDrawer() = default;
    // Draws the whole frame; textures are uploaded here when their Version() changed.
    virtual void Draw(DrawList& frame) = 0;
    // Copies the last drawn frame into target (RGBA, row 0 at the bottom). False if none yet.
    virtual bool ReadFrame(RenderTarget& target) = 0;
    // Shows the drawn frame (a window flips, an offscreen drawer does nothing).
    virtual void Present() = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    FrameDrawer() = default;
    FrameDrawer(const FrameDrawer&) = default;
    FrameDrawer& operator=(const FrameDrawer&) = default;
    FrameDrawer(FrameDrawer&&) = default;
    FrameDrawer& operator=(FrameDrawer&&) = default;
};

} // namespace quillory
