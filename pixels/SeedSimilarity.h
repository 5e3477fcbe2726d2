// The similarity test of the fills and the area lock against one seed colour: a pixel is similar
// when each of its R, G, B and A is within 128 of the seed's (|a - b| <= 128). MarkRun works out a
// whole run of pixels at once, one bit a pixel, as the fill keeps them.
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

    // Bit i % 64 of out[i / 64] is set when pixel i of the `count` RGBA pixels at `rgba` is similar
    // to the seed, clear when it is not; the last word's bits past `count` are clear.
    void MarkRun(const uint8_t* rgba, int count, uint64_t* out) const;

private:
    // After xor with flip_, every byte of a similar pixel is at least the matching byte of least_.
    uint32_t flip_ = 0;
    uint32_t least_ = 0;
};

} // namespace quillory
