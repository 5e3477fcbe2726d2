#include "backend/sdl/PointerSampler.h"

namespace quillory {

void PointerSampler::ButtonDown(Vec2 position) {
    changes_.push_back({true, position});
    position_ = position;
}

void PointerSampler::ButtonUp(Vec2 position) {
    changes_.push_back({false, position});
    position_ = position;
}

void PointerSampler::MovedTo(Vec2 position) {
    position_ = position;
}

PointerState PointerSampler::Sample() {
    PointerState state;
    state.position = position_;
    while (!changes_.empty()) {
        const Change change = changes_.front();
        changes_.pop_front();
        if (change.down == down_) {
            continue; // a repeat of what the frames already know
        }
        down_ = change.down;
        state.pressed = change.down;
        state.released = !change.down;
        // While further changes wait, this frame shows where this one happened.
        if (!changes_.empty()) {
            state.position = change.position;
        }
        break;
    }
    state.held = down_;
    return state;
}

} // namespace quillory
