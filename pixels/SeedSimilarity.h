// The similarity test of the fills and the area lock against one seed colour: a pixel is similar
// when each of its R, G, B and A is within 128 of the seed's (|a - b| <= 128). MarkRun works out a
// whole run of pixels at once, one output byte per pixel, 1 for similar and 0 for not.
#pragma once

#include <cstdint>

#include "pixels/ByteColor.h"

namespace quillory {

// The per-channel test on its own, as the board's CompareThreshold states it.
inline bool WithinFillThreshold(uint8_t a, uint8_t b) {
    return (a > b ? a - b : b - a) <= 128;
}

class SeedSimilarity {
public:
    SeedSimilarity() = default;
    explicit SeedSimilarity(ByteColor seed);

    // out[i] = 1 when pixel i of the `count` RGBA pixels at `rgba` is similar to the seed, else 0.
    void MarkRun(const uint8_t* rgba, int count, uint8_t* out) const;

private:
    // After xor with flip_, every byte of a similar pixel is at least the matching byte of least_.
    uint32_t flip_ = 0;
    uint32_t least_ = 0;
};

} // namespace quillory
