/*
 * Finger events only update a list of fingers; Sample turns that list into one touch per finger
 * and moves each through down, held and up, one phase a call. It therefore has to be called once
 * per frame.
 */
#include "backend/sdl/TouchSampler.h"

#include <algorithm>

namespace quillory {

// Skips lifted fingers, so an id that touches again before its up is sampled gets an entry of its
// own. The pointer holds only until fingers_ next grows or shrinks.
TouchSampler::Finger* TouchSampler::Find(int64_t id) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [id](const Finger& finger) { return finger.id == id && !finger.lifted; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchSampler::FingerDown(int64_t id, Vec2 position) {
    if (Finger* finger = Find(id)) {
        finger->position = position; // a repeated down: the finger is already on the screen
        return;
    }
    fingers_.push_back({id, position, false, false, false});
}

void TouchSampler::FingerMoved(int64_t id, Vec2 position) {
    if (Finger* finger = Find(id)) {
        finger->position = position;
    }
}

void TouchSampler::FingerUp(int64_t id, Vec2 position) {
    if (Finger* finger = Find(id)) {
        finger->position = position;
        // The entry stays until Sample has reported the up.
        finger->lifted = true;
    }
}

std::vector<TouchPoint> TouchSampler::Sample() {
    std::vector<TouchPoint> touches;
    touches.reserve(fingers_.size());
    for (Finger& finger : fingers_) {
        if (!finger.reported) {
            // A finger that lifted within the frame it touched goes up in the next one.
            finger.reported = true;
            touches.push_back({finger.id, finger.position, TouchPhase::Down});
        } else if (finger.lifted) {
            finger.gone = true;
            touches.push_back({finger.id, finger.position, TouchPhase::Up});
        } else {
            touches.push_back({finger.id, finger.position, TouchPhase::Held});
        }
    }
    // Removed after the loop, since erasing inside it would invalidate the iteration; the rest
    // keep their order.
    std::erase_if(fingers_, [](const Finger& finger) { return finger.gone; });
    return touches;
}

} // namespace quillory
