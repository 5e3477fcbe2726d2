#include "engine/ScrollMotion.h"

#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// How much of the pointer's movement past an end the content follows at first.
constexpr float kGive = 0.5f;
// The spring's rate times `elasticity`: with 8, after `elasticity` seconds less than 0.3 % of
// the distance to the end is left.
constexpr float kSpringRateTimesTime = 8.0f;

} // namespace

float ScrollRange::Clamp(float position) const {
    return std::clamp(position, std::min(low, high), std::max(low, high));
}

float ScrollMotion::Resisted(float wanted, ScrollRange range, float viewLength) {
    const float end = range.Clamp(wanted);
    const float past = std::fabs(wanted - end);
    if (past == 0.0f || viewLength <= 0.0f) {
        return end;
    }
    // Rises with slope kGive from the end and levels off at one view length.
    const float shown = viewLength * kGive * past / (viewLength + kGive * past);
    return wanted > end ? end + shown : end - shown;
}

AxisMotion ScrollMotion::Step(AxisMotion motion, ScrollRange range, const ScrollView& settings,
                              float seconds) {
    if (seconds <= 0.0f) {
        return motion;
    }
    if (range.Overshoot(motion.position) != 0.0f) {
        return SpringBack(motion, range.Clamp(motion.position), settings.elasticity, seconds);
    }
    if (!settings.inertia) {
        return {motion.position, 0.0f};
    }
    return Glide(motion, settings, seconds);
}

AxisMotion ScrollMotion::Glide(AxisMotion motion, const ScrollView& settings, float seconds) {
    if (motion.velocity == 0.0f) {
        return motion;
    }
    const float position = motion.position + motion.velocity * seconds;
    const float velocity = motion.velocity * std::pow(std::max(0.0f, settings.decelerationRate), seconds);
    return {position, std::fabs(velocity) < kStopSpeed ? 0.0f : velocity};
}

// The exact solution of x'' = -2wx' - w^2 x over the step, x being the distance to the end, so
// the result does not depend on the frame rate and never rings.
AxisMotion ScrollMotion::SpringBack(AxisMotion motion, float end, float elasticity, float seconds) {
    if (elasticity <= 0.0f) {
        return {end, 0.0f};
    }
    const float rate = kSpringRateTimesTime / elasticity;
    const float x0 = motion.position - end;
    const float v0 = motion.velocity;
    const float decay = std::exp(-rate * seconds);
    const float lead = v0 + rate * x0;
    const float x = (x0 + lead * seconds) * decay;
    const float v = (v0 - rate * lead * seconds) * decay;
    if (std::fabs(x) < kRestDistance && std::fabs(v) < rate * kRestDistance) {
        return {end, 0.0f};
    }
    return {end + x, v};
}

} // namespace quillory
