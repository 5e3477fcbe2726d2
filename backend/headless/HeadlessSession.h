// The engine's frame loop without a display: frames drawn by the offscreen drawer, game time in
// fixed steps of 1/60 s, the pointer driven by calls instead of a device. With the same seed and
// the same calls, every run produces the same frames and the same bytes.
#pragma once

#include <span>
#include <string>

#include "backend/headless/ScriptedPointer.h"
#include "backend/sdl/OffscreenDrawer.h"
#include "engine/Engine.h"

namespace quillory {

class HeadlessSession {
public:
    static constexpr double kStepSeconds = 1.0 / 60.0;

    // The engine is not owned; width x height must match its screen size.
    HeadlessSession(Engine& engine, int width, int height);

    // False when the offscreen drawer could not be made; Error() says why.
    bool Ready() const { return drawer_.Ready(); }
    const std::string& Error() const { return drawer_.Error(); }

    // One frame with the scripted pointer's next sample, or with the given one.
    void RunFrame();
    void RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches = {});

    // Each runs one frame: the pointer goes down, moves while held, goes up.
    void Press(Vec2 position);
    void MoveTo(Vec2 position);
    void Release();
    // Runs the given number of frames with no change of input.
    void Wait(int frames);

    ScriptedPointer& Pointer() { return pointer_; }
    OffscreenDrawer& Drawer() { return drawer_; }
    Engine& GetEngine() { return engine_; }

private:
    Engine& engine_;
    OffscreenDrawer drawer_;
    ScriptedPointer pointer_;
};

} // namespace quillory
