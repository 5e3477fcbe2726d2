// How a scroll view's content moves along one axis, in the content's local units and seconds:
// a drag past an end gives way less and less, a fling glides and slows down, and content left
// past an end springs back to it. Plain functions of the state, so each rule is tested alone.
#pragma once

#include "platform/Ui.h"

namespace quillory {

// The content positions along one axis at which the content covers the view (or, when it is
// the smaller, lies inside it).
struct ScrollRange {
    float low = 0.0f;
    float high = 0.0f;

    float Clamp(float position) const;
    // How far the position lies past the nearer end: positive past `high`, negative below `low`.
    float Overshoot(float position) const { return position - Clamp(position); }
};

struct AxisMotion {
    float position = 0.0f;
    float velocity = 0.0f; // units per second
};

class ScrollMotion {
public:
    // Speed below which a glide stops, units per second.
    static constexpr float kStopSpeed = 1.0f;
    // Distance from the end at which a spring back is done, units.
    static constexpr float kRestDistance = 0.5f;

    // Where the content shows when the pointer would put it at `wanted`: inside the range it
    // follows exactly; past an end it moves half as far at first and never more than
    // `viewLength` past the end.
    static float Resisted(float wanted, ScrollRange range, float viewLength);

    // One step of `seconds` for content not held by the pointer: past an end, a critically
    // damped spring takes it back within about `elasticity` seconds; inside the range it glides
    // on its velocity (with inertia), which decays by `decelerationRate` each second.
    static AxisMotion Step(AxisMotion motion, ScrollRange range, const ScrollView& settings, float seconds);

private:
    static AxisMotion Glide(AxisMotion motion, const ScrollView& settings, float seconds);
    static AxisMotion SpringBack(AxisMotion motion, float end, float elasticity, float seconds);
};

} // namespace quillory
