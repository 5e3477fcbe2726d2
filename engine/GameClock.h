// Game time as the frame loop sees it: it moves only when a frame starts, by that frame's step,
// so a session run with a fixed step reads the same times every run.
#pragma once

#include "platform/Clock.h"

namespace quillory {

class GameClock : public Clock {
public:
    double SinceStart() const override { return sinceStart_; }
    double FrameDelta() const override { return frameDelta_; }

    // Called once at the start of every frame with that frame's step in seconds.
    void Advance(double deltaSeconds) {
        frameDelta_ = deltaSeconds;
        sinceStart_ += deltaSeconds;
    }

private:
    double sinceStart_ = 0.0;
    double frameDelta_ = 0.0;
};

} // namespace quillory
