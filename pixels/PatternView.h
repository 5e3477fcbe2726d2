// The chosen pattern as the brushes read it: W x H texels stored column by column, texel (u, v)
// at bytes (u * H + v) * 4 ... +3. A canvas pixel always takes the same texel, so the pattern
// tiles the canvas unscaled from pixel (0, 0) whichever stroke or fill paints it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/PictureView.h"

namespace quillory {

struct PatternView {
    // Stored column by column, the pattern is a picture H wide and W high whose row u is pattern
    // column u read from the bottom up: view pixel (v, u) is texel (u, v).
    ConstPictureView columns;

    // The bytes as ReadColumns lays them out, for a pattern `width` x `height` texels.
    static PatternView FromColumns(std::span<const uint8_t> bytes, int width, int height) {
        return {{bytes, height, width}};
    }

    int Width() const { return columns.height; } // W; the height plays no part in the sample
    bool IsEmpty() const { return Width() <= 0 || columns.bytes.size() < 4; }

    // First byte of the texel for canvas pixel (px, py): the float wrap t - floor(t / m) * m,
    // clamped to [0, m], of (wrap(py, W) + wrap(px, W) * W) * 4 over the whole array. It is kept
    // as it is, not replaced by the texel (px mod W, py mod H), so that a non-square pattern
    // samples the same bytes too. For a square pattern it is texel (px mod W, py mod W).
    size_t TexelIndex(int px, int py) const {
        if (IsExactInIntegers(px, py)) {
            // Below 2^24 every value and quotient of the float formula is exact and floor(t / m)
            // never rounds up to the next whole number, so integer remainders give the same index.
            const size_t w = static_cast<size_t>(Width());
            const size_t s = (static_cast<size_t>(py) % w + static_cast<size_t>(px) % w * w) * 4;
            return s % columns.bytes.size();
        }
        const float w = static_cast<float>(Width());
        const float length = static_cast<float>(columns.bytes.size());
        const float s =
            Wrap((Wrap(static_cast<float>(py), w) + Wrap(static_cast<float>(px), w) * w) * 4.0f, length);
        // The clamp inside Wrap may give exactly `length`; keep the texel inside the array.
        return std::min(static_cast<size_t>(s), columns.bytes.size() - 4);
    }

    const uint8_t* Texel(int px, int py) const { return columns.bytes.data() + TexelIndex(px, py); }

    // Copies the texels of canvas pixels px ... px + count - 1 of row py into `out`, four bytes
    // each. Along a row of a square pattern the texel steps one column a pixel and wraps.
    void CopyRun(uint8_t* out, int px, int py, int count) const {
        const auto w = static_cast<size_t>(Width());
        if (columns.bytes.size() != 4 * w * w || !IsExactInIntegers(px + count, py)) {
            for (int i = 0; i < count; ++i) {
                std::copy_n(Texel(px + i, py), 4, out + static_cast<size_t>(i) * 4);
            }
            return;
        }
        const uint8_t* column = columns.bytes.data() + static_cast<size_t>(py) % w * 4;
        size_t u = static_cast<size_t>(px) % w;
        for (int i = 0; i < count; ++i) {
            std::copy_n(column + u * w * 4, 4, out + static_cast<size_t>(i) * 4);
            u = u + 1 == w ? 0 : u + 1;
        }
    }

private:
    static constexpr int64_t kExactBelow = int64_t{1} << 24; // floats hold every integer below this

    bool IsExactInIntegers(int px, int py) const {
        const auto w = static_cast<int64_t>(Width());
        return px >= 0 && py >= 0 && px < kExactBelow && py < kExactBelow && 4 * w * (w + 1) < kExactBelow &&
               static_cast<int64_t>(columns.bytes.size()) < kExactBelow;
    }

    // t - floor(t / m) * m, clamped to [0, m], in single precision.
    static float Wrap(float t, float m) { return std::clamp(t - std::floor(t / m) * m, 0.0f, m); }
};

// Copies the pattern's texel for (px, py) into the pixel, its alpha included: nothing is blended.
inline void CopyTexel(uint8_t* pixel, const PatternView& pattern, int px, int py) {
    const uint8_t* texel = pattern.Texel(px, py);
    std::copy_n(texel, 4, pixel);
}

} // namespace quillory
