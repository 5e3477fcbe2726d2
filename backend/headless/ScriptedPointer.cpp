#include "backend/headless/ScriptedPointer.h"

namespace quillory {

bool ScriptedPointer::Press(Vec2 position) {
    if (state_.held) {
        return false;
    }
    state_.position = position;
    state_.pressed = true;
    state_.held = true;
    state_.released = false;
    return true;
}

bool ScriptedPointer::Release() {
    if (!state_.held) {
        return false;
    }
    state_.pressed = false;
    state_.held = false;
    state_.released = true;
    return true;
}

PointerState ScriptedPointer::Next() {
    const PointerState sample = state_;
    state_.pressed = false;
    state_.released = false;
    return sample;
}

} // namespace quillory
