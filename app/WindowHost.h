// Frames in the desktop window: events are handled before every frame (a window that went out of
// sight tells the components so before the frame), game time follows the clock, and closing the
// window, asking the app to quit or a quit signal ends the run after the frame.
#pragma once

#include "app/DesktopServices.h"
#include "app/FrameHost.h"
#include "backend/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace quillory {

class WindowHost : public FrameHost {
public:
    WindowHost(Engine& engine, DesktopServices& app, SdlWindow& window)
        : engine_(engine), app_(app), window_(window) {}

    // A frame driven by a script: the mouse is read but not used.
    FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) override;
    // A frame driven by the mouse (or touch).
    FrameStatus RunLiveFrame();
    FrameDrawer& Drawer() override { return window_.Drawer(); }
    bool Resize(int width, int height) override;

private:
    FrameStatus Run(const PointerState* scripted, std::span<const TouchPoint> scriptedTouches);
    void FollowSize();

    Engine& engine_;
    DesktopServices& app_;
    SdlWindow& window_;
};

} // namespace quillory
