// Turns finger events into the touches of each frame: a finger is down in the first frame after
// it touched, held while it stays, and up (once, where it lifted) in the first frame after it
// lifted, so a finger that touches and lifts within one frame is still seen going down and up.
// The window feeds it SDL's finger events; the headless session feeds it from the script.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/Input.h"

namespace quillory {

class TouchSampler {
public:
    // Positions are screen pixels, origin bottom-left. A move or lift of a finger that is not down
    // is ignored.
    void FingerDown(int64_t id, Vec2 position);
    void FingerMoved(int64_t id, Vec2 position);
    void FingerUp(int64_t id, Vec2 position);

    // The touches for the frame about to run, in the order the fingers touched.
    std::vector<TouchPoint> Sample();

private:
    struct Finger {
        int64_t id = 0;
        Vec2 position{};
        bool reported = false; // its down has been sampled
        bool lifted = false;
        bool gone = false; // its up has been sampled
    };
    Finger* Find(int64_t id);

    std::vector<Finger> fingers_;
};

} // namespace quillory
