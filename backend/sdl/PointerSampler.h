// Turns the mouse's button and motion events into one primary-pointer sample per frame. Every
// press and every release is seen by the frame loop: a press and a release that arrive within one
// frame become a press in this frame and a release in the next. A held frame carries every position
// the pointer moved through since the last frame, in order.
#pragma once

#include <deque>
#include <vector>

#include "platform/Input.h"

namespace quillory {

class PointerSampler {
public:
    // Positions are screen pixels, origin bottom-left.
    void ButtonDown(Vec2 position);
    void ButtonUp(Vec2 position);
    void MovedTo(Vec2 position);

    // The state for the frame about to run; consumes at most one press or release.
    PointerState Sample();

private:
    struct Change {
        bool down = false;
        Vec2 position{};
    };

    std::deque<Change> changes_; // button changes not yet reported, oldest first
    bool down_ = false;          // as reported to the frames so far
    Vec2 position_{};            // the latest position of all
    std::vector<Vec2> moves_;    // positions since the last sample, oldest first
};

} // namespace quillory
