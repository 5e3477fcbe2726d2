// The primary pointer (mouse button 0, or the first touch), sampled once per frame, and when it
// was last released, so a scene can tell the second half of a double tap begun in the scene before.
#pragma once

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "Math.h"

namespace quillory {

struct PointerState {
    bool pressed = false;  // went down this frame
    bool held = false;     // is down this frame, the press frame included
    bool released = false; // went up this frame; held is then false
    Vec2 position{};       // screen pixels, origin bottom-left
    // On a held frame that is neither the press nor the release: the positions the pointer passed
    // through since the last frame before reaching `position`, oldest first. A fast scribble keeps
    // its corners through them; empty when the backend saw one position (every scripted move).
    std::vector<Vec2> path{};
};

// A finger on a touch screen, as the frame sees it: down in the frame it touched, held while it
// stays, up in the frame after it lifted (reported once, where it lifted). The primary pointer is
// the first touch as well; these are for gestures of more than one finger.
enum class TouchPhase { Down, Held, Up };

struct TouchPoint {
    int64_t id = 0;  // the same for one finger from down to up
    Vec2 position{}; // screen pixels, origin bottom-left
    TouchPhase phase = TouchPhase::Down;
};

class Input {
public:
    virtual ~Input() = default;
    virtual const PointerState& Pointer() const = 0;
    // Game time (seconds since the start) of the latest frame that reported a release, in any
    // scene; negative infinity before the first release.
    virtual double LastReleaseSeconds() const = 0;
    // The fingers on the screen this frame, in the order they touched.
    virtual std::span<const TouchPoint> Touches() const = 0;

    static constexpr double kNever = -std::numeric_limits<double>::infinity();

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Input() = default;
    Input(const Input&) = default;
    Input& operator=(const Input&) = default;
    Input(Input&&) = default;
    Input& operator=(Input&&) = default;
};

} // namespace quillory
