// A primary pointer driven by a script instead of a device: Press, MoveTo and Release say what
// happens, Next gives the sample for each frame. A press is reported in one frame, then the
// pointer is held until Release, which is reported in the frame after it.
#pragma once

#include "platform/Input.h"

namespace quillory {

class ScriptedPointer {
public:
    // Screen pixels either way from the origin that a position may be. Past it a position is moved
    // onto it, and NaN goes to -kReach (off the screen, where nothing is), so whatever a caller
    // passes, the board and the UI can turn the position into whole pixels without overflow.
    static constexpr float kReach = 1.0e7f;

    // Positions are screen pixels, origin bottom-left. Press and Release return false (and
    // change nothing) when the pointer is already down or already up.
    bool Press(Vec2 position);
    void MoveTo(Vec2 position);
    bool Release();

    bool IsDown() const { return state_.held || state_.pressed; }
    Vec2 Position() const { return state_.position; }

    // The sample for the next frame; a press or release is reported once.
    PointerState Next();

private:
    PointerState state_;
};

} // namespace quillory
