// Game time and random numbers. Both come from the engine so that a scripted session with a
// fixed step and a seed gives the same result every time.
#pragma once

#include <cstdint>
#include <span>

namespace quillory {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds of game time since the application started, as of the current frame.
    virtual double SinceStart() const = 0;
    // Seconds of game time between the previous frame and this one.
    virtual double FrameDelta() const = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
    Clock(Clock&&) = default;
    Clock& operator=(Clock&&) = default;
};

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniformly distributed integer with min <= n < max; min when max <= min.
    virtual int Range(int min, int max) = 0;
    // out[i] = Range(0, 2) for each i in order: the same numbers, and the same state after, as that
    // many calls. A brush that draws once a pixel asks for a row's draws in one call.
    virtual void FlipCoins(std::span<uint8_t> out) {
        for (uint8_t& draw : out) {
            draw = static_cast<uint8_t>(Range(0, 2));
        }
    }

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    RandomSource() = default;
    RandomSource(const RandomSource&) = default;
    RandomSource& operator=(const RandomSource&) = default;
    RandomSource(RandomSource&&) = default;
    RandomSource& operator=(RandomSource&&) = default;
};

} // namespace quillory
