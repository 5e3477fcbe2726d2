// The per-pixel writes shared by dabs, fills and stamps: a plain colour copy and the marker blend.
// Both work on one RGBA pixel in place, in single-precision floats truncated toward zero, so the
// same colour over the same canvas byte always gives the same byte on every machine.
#pragma once

#include <algorithm>
#include <cstdint>

#include "pixels/ByteColor.h"

namespace quillory {

inline void CopyColor(uint8_t* pixel, ByteColor color) {
    pixel[0] = color.r;
    pixel[1] = color.g;
    pixel[2] = color.b;
    pixel[3] = color.a;
}

// The weights of one marker colour, worked out once per dab or stamp rather than per pixel.
struct MarkerWeights {
    float colorWeight = 0.0f; // min(alpha / 255 * 0.1, 1)
    float alphaWeight = 0.0f; // 0.1 for an opaque colour; a translucent one leaves the alpha alone

    static MarkerWeights For(ByteColor color) {
        const float colorWeight = std::min(static_cast<float>(color.a) / 255.0f * 0.1f, 1.0f);
        return {colorWeight, color.a == 255 ? 0.1f : 0.0f};
    }
};

// One channel moved the weight's share of the way toward the colour. Truncation makes a rising
// channel stall below its target (white over black stops at 246) while a falling one reaches it.
inline uint8_t BlendChannel(uint8_t canvas, uint8_t color, float weight) {
    const float from = static_cast<float>(canvas);
    return static_cast<uint8_t>(static_cast<int>((static_cast<float>(color) - from) * weight + from));
}

inline void MarkerBlend(uint8_t* pixel, ByteColor color, MarkerWeights weights) {
    pixel[0] = BlendChannel(pixel[0], color.r, weights.colorWeight);
    pixel[1] = BlendChannel(pixel[1], color.g, weights.colorWeight);
    pixel[2] = BlendChannel(pixel[2], color.b, weights.colorWeight);
    pixel[3] = BlendChannel(pixel[3], color.a, weights.alphaWeight);
}

} // namespace quillory
