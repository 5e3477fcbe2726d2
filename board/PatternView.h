// The chosen pattern as the brushes read it: W x H texels stored column by column, texel (u, v)
// at bytes (u * H + v) * 4 ... +3. A canvas pixel always takes the same texel, so the pattern
// tiles the canvas unscaled from pixel (0, 0) whichever stroke or fill paints it.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillory {

struct PatternView {
    std::span<const uint8_t> bytes;
    int width = 0; // W; the height plays no part in the sample

    bool IsEmpty() const { return width <= 0 || bytes.size() < 4; }

    // First byte of the texel for canvas pixel (px, py). The float wrap is kept as it is, not
    // replaced by integer modulo, so that a non-square pattern samples the same bytes too (it
    // wraps over the whole array). For a square pattern this is texel (px mod W, py mod W).
    size_t TexelIndex(int px, int py) const {
        const float w = static_cast<float>(width);
        const float length = static_cast<float>(bytes.size());
        const float s =
            Wrap((Wrap(static_cast<float>(py), w) + Wrap(static_cast<float>(px), w) * w) * 4.0f, length);
        // The clamp inside Wrap may give exactly `length`; keep the texel inside the array.
        return std::min(static_cast<size_t>(s), bytes.size() - 4);
    }

    const uint8_t* Texel(int px, int py) const { return bytes.data() + TexelIndex(px, py); }

private:
    // t - floor(t / m) * m, clamped to [0, m], in single precision.
    static float Wrap(float t, float m) { return std::clamp(t - std::floor(t / m) * m, 0.0f, m); }
};

// Copies the pattern's texel for (px, py) into the pixel, its alpha included: nothing is blended.
inline void CopyTexel(uint8_t* pixel, const PatternView& pattern, int px, int py) {
    const uint8_t* texel = pattern.Texel(px, py);
    std::copy_n(texel, 4, pixel);
}

} // namespace quillory
