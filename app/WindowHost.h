// Frames in the desktop window: events are handled before every frame, game time follows the
// clock, and closing the window or asking the app to quit ends the run after the frame.
#pragma once

#include "app/DesktopServices.h"
#include "app/FrameHost.h"
#include "backend/sdl/SdlWindow.h"
#include "engine/Engine.h"

namespace quillory {

class WindowHost : public FrameHost {
public:
    WindowHost(Engine& engine, const DesktopServices& app, SdlWindow& window)
        : engine_(engine), app_(app), window_(window) {}

    // A frame driven by a script: the mouse is read but not used.
    FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) override;
    // A frame driven by the mouse (or touch).
    FrameStatus RunLiveFrame();
    FrameDrawer& Drawer() override { return window_.Drawer(); }

private:
    FrameStatus Run(const PointerState* scripted, std::span<const TouchPoint> scriptedTouches);

    Engine& engine_;
    const DesktopServices& app_;
    SdlWindow& window_;
};

} // namespace quillory
