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
    moves_.push_back(position);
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
    std::vector<Vec2> moves = std::move(moves_);
    moves_.clear();
    // Only a frame that is all movement has a path; the last move is the frame's position.
    if (state.held && !state.pressed && changes_.empty() && !moves.empty()) {
        moves.pop_back();
        state.path = std::move(moves);
    }
    return state;
}

} // namespace quillory
