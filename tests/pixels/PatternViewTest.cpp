/*
 * Checks where a pattern is sampled for a canvas pixel, and that copying a run gives the same
 * texels as asking pixel by pixel. The index is compared with a float formula kept here as the
 * reference, then with worked positions on a square pattern.
 */
#include "pixels/PatternView.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>
#include <vector>

namespace quillory {
namespace {

// The sample index exactly as the pattern brush has always worked it out, in floats.
size_t FloatSampleIndex(int px, int py, int width, size_t length) {
    // Brings t into the range from 0 to m by taking off whole multiples of m.
    const auto wrap = [](float t, float m) { return std::clamp(t - std::floor(t / m) * m, 0.0f, m); };
    const auto w = static_cast<float>(width);
    // Texels lie column by column, so px is the factor that is multiplied by the width. Both
    // coordinates wrap at the width, even when the height differs, and the outer wrap brings the
    // result back inside the array. For a 4 x 2 pattern at (3, 1) that is (1 + 3 * 4) * 4 = 52,
    // which wraps at 32 bytes to 20.
    const float s = wrap((wrap(static_cast<float>(py), w) + wrap(static_cast<float>(px), w) * w) * 4.0f,
                         static_cast<float>(length));
    return static_cast<size_t>(s);
}

// Square and non-square patterns (which wrap over the whole array), across the canvas sizes in use.
TEST(PatternView, SamplesTheSameBytesAsTheFloatFormula) {
    int wrong = 0;
    for (int width = 1; width <= 9; ++width) {
        for (int height = 1; height <= 9; ++height) {
            // Only indices are compared, so the contents of the pattern do not matter.
            const std::vector<uint8_t> bytes(static_cast<size_t>(width * height) * 4);
            const PatternView pattern = PatternView::FromColumns(bytes, width, height);
            // 13 shares no factor with the widths 1 to 9, so the skipped rows still reach every
            // remainder of py.
            for (int py = 0; py < 1200 && wrong < 5; py += 13) {
                for (int px = 0; px < 1100; ++px) {
                    const size_t expected = FloatSampleIndex(px, py, width, bytes.size());
                    if (pattern.TexelIndex(px, py) != expected && ++wrong <= 5) {
                        ADD_FAILURE() << width << "x" << height << " pattern at (" << px << ", " << py
                                      << "): " << pattern.TexelIndex(px, py) << ", expected " << expected;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PatternView, ASquarePatternTilesFromTheCanvasOrigin) {
    const std::vector<uint8_t> bytes(size_t{8} * 8 * 4);
    const PatternView pattern = PatternView::FromColumns(bytes, 8, 8);
    // All four points fall on column 3, row 5: 1019 is 127 * 8 + 3 and 573 is 71 * 8 + 5. Their
    // index is 116.
    for (const auto& [px, py] : {std::pair{3, 5}, std::pair{11, 5}, std::pair{3, 13}, std::pair{1019, 573}}) {
        EXPECT_EQ(pattern.TexelIndex(px, py), (size_t{3} * 8 + 5) * 4) << px << ", " << py;
    }
}

TEST(PatternView, ARunCopiesTheTexelOfEachOfItsPixels) {
    for (const auto& [width, height] : {std::pair{8, 8}, std::pair{3, 3}, std::pair{1, 1}, std::pair{4, 2}}) {
        std::vector<uint8_t> bytes(static_cast<size_t>(width * height) * 4);
        for (size_t i = 0; i < bytes.size(); ++i) {
            // 7 is odd, so the 256 bytes of the 8 x 8 pattern all differ and a shifted copy cannot
            // match by chance.
            bytes[i] = static_cast<uint8_t>(i * 7 + 1);
        }
        const PatternView pattern = PatternView::FromColumns(bytes, width, height);
        // The runs of 20 and 23 are longer than each pattern is wide, so they wrap on the way. The
        // last one starts inside a tile and ends at x = 1023.
        for (const auto& [px, py, count] :
             {std::tuple{0, 0, 20}, std::tuple{5, 3, 1}, std::tuple{1001, 575, 23}}) {
            std::vector<uint8_t> run(static_cast<size_t>(count) * 4);
            pattern.CopyRun(run.data(), px, py, count);
            std::vector<uint8_t> expected;
            for (int i = 0; i < count; ++i) {
                const uint8_t* texel = pattern.Texel(px + i, py);
                expected.insert(expected.end(), texel, texel + 4);
            }
            EXPECT_EQ(run, expected) << width << "x" << height << " pattern, run of " << count << " from ("
                                     << px << ", " << py << ")";
        }
    }
}

} // namespace
} // namespace quillory
