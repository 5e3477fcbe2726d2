/*
 * Holds one pointer state that the script calls change and Next copies out once per frame. Next
 * clears the pressed and released marks, while position and held carry over to later frames. Let
 * Next run between Press and Release, since each clears the other's mark and the earlier one would
 * go unreported.
 */
#include "backend/headless/ScriptedPointer.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

float WithinReach(float value) {
    constexpr float kReach = ScriptedPointer::kReach;
    // NaN needs its own case: every comparison with it is false, so std::clamp would hand it back
    // unchanged.
    return std::isnan(value) ? -kReach : std::clamp(value, -kReach, kReach);
}

Vec2 WithinReach(Vec2 position) {
    return {WithinReach(position.x), WithinReach(position.y)};
}

} // namespace

bool ScriptedPointer::Press(Vec2 position) {
    if (state_.held) {
        return false;
    }
    state_.position = WithinReach(position);
    state_.pressed = true;
    state_.held = true;
    state_.released = false;
    return true;
}

void ScriptedPointer::MoveTo(Vec2 position) {
    state_.position = WithinReach(position);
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
    PointerState sample = state_;
    state_.pressed = false;
    state_.released = false;
    return sample;
}

} // namespace quillory
