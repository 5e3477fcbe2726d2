#include "pixels/SeedSimilarity.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillory {

namespace {

constexpr uint32_t kLaneGuards = 0x01000100; // bit 8 of each 16-bit lane
constexpr uint32_t kLaneBytes = 0x00FF00FF;

uint32_t Word(const uint8_t* bytes) {
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Even and odd bytes compared in 16-bit lanes: 256 + byte - least stays inside its lane and keeps
// bit 8 exactly when byte >= least. Up to 64 pixels one at a time.
uint64_t MarkPixels(const uint8_t* rgba, int count, uint32_t flip, uint32_t least) {
    const uint32_t evenLeast = least & kLaneBytes;
    const uint32_t oddLeast = (least >> 8) & kLaneBytes;
    uint64_t bits = 0;
    for (int x = 0; x < count; ++x) {
        const uint32_t v = Word(rgba + static_cast<size_t>(x) * 4) ^ flip;
        const uint32_t even = (v & kLaneBytes) + kLaneGuards - evenLeast;
        const uint32_t odd = ((v >> 8) & kLaneBytes) + kLaneGuards - oddLeast;
        bits |= static_cast<uint64_t>((even & odd & kLaneGuards) == kLaneGuards) << x;
    }
    return bits;
}

#if defined(__SSE2__)
// Sixteen pixels a step: byte-wise max against the threshold finds the bytes that reach it, a
// pixel is similar when all four of its bytes do, and the four-byte answers are packed to bytes
// whose top bits are the step's sixteen bits. The compiler does not find this on its own. Whole
// words of 64 pixels only; returns the pixels done.
int MarkSixteens(const uint8_t* rgba, int count, uint32_t flip, uint32_t least, uint64_t* out) {
    const __m128i flipBytes = _mm_set1_epi32(static_cast<int>(flip));
    const __m128i leastBytes = _mm_set1_epi32(static_cast<int>(least));
    const __m128i allSet = _mm_set1_epi32(-1);
    int x = 0;
    for (; x + 64 <= count; x += 64) {
        uint64_t bits = 0;
        for (int step = 0; step < 64; step += 16) {
            __m128i pixels[4];
            for (int k = 0; k < 4; ++k) {
                const auto* from =
                    reinterpret_cast<const __m128i*>(rgba + static_cast<size_t>(x + step + 4 * k) * 4);
                const __m128i v = _mm_xor_si128(_mm_loadu_si128(from), flipBytes);
                const __m128i reached = _mm_cmpeq_epi8(_mm_max_epu8(v, leastBytes), v);
                pixels[k] = _mm_cmpeq_epi32(reached, allSet);
            }
            const __m128i packed =
                _mm_packs_epi16(_mm_packs_epi32(pixels[0], pixels[1]), _mm_packs_epi32(pixels[2], pixels[3]));
            bits |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(packed))) << step;
        }
        out[x / 64] = bits;
    }
    return x;
}
#endif

} // namespace

// For a seed channel b >= 128 a channel a is similar exactly when a >= b - 128 (a can never exceed
// b + 128); for b < 128 exactly when a <= b + 128, that is 255 - a >= 127 - b. Flipping those
// channels turns the whole test into "every byte at least its threshold".
SeedSimilarity::SeedSimilarity(ByteColor seed) {
    const uint8_t channels[4] = {seed.r, seed.g, seed.b, seed.a};
    uint8_t flip[4];
    uint8_t least[4];
    for (int c = 0; c < 4; ++c) {
        const bool low = channels[c] < 128;
        flip[c] = low ? 0xFF : 0x00;
        least[c] = static_cast<uint8_t>(low ? 127 - channels[c] : channels[c] - 128);
    }
    flip_ = Word(flip);
    least_ = Word(least);
}

void SeedSimilarity::MarkRun(const uint8_t* rgba, int count, uint64_t* out) const {
    int done = 0;
#if defined(__SSE2__)
    done = MarkSixteens(rgba, count, flip_, least_, out);
#endif
    for (; done < count; done += 64) {
        out[done / 64] =
            MarkPixels(rgba + static_cast<size_t>(done) * 4, std::min(64, count - done), flip_, least_);
    }
}

} // namespace quillory
