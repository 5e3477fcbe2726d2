// Whole-picture resampling on plain bytes: nearest and bilinear, up and down, exact copies.
#include "engine/PixelScaling.h"

#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using namespace enginetest;
using namespace pictures;

// Resamples pictures of a few pixels with ScalePixels and compares the result with pictures worked
// out by hand. The expected picture also sets the target size, so a case needs only a source, a
// filter and a result. Equal sizes must come out as plain copies, and three-channel sources must
// gain an opaque alpha.
Picture Scale(const Picture& source, int width, int height, FilterMode filter) {
    // Filled with 7 rather than zero, so a pixel the scaler fails to write cannot pass for a
    // transparent one.
    Picture target{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 7)};
    ScalePixels(source.View(), target.View(), filter);
    return target;
}

struct ScaleCase {
    const char* name;
    Picture source;
    FilterMode filter;
    Picture expected;
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class ScalePixelsTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScalePixelsTest, GivesTheExpectedPicture) {
    const ScaleCase& c = GetParam();
    const Picture actual = Scale(c.source, c.expected.width, c.expected.height, c.filter);
    EXPECT_TRUE(SamePicture(actual, c.expected));
}

// Target pixel i samples the source at (i + 0.5) * source / target. Point takes the pixel there:
// from three to two the positions are 0.75 and 2.25, so pixels 0 and 2, R and B. Bilinear
// subtracts 0.5 and blends the two neighbours: doubling {0, 100} gives -0.25, 0.25, 0.75 and 1.25,
// and clamping the outer two yields 0, 25, 75, 100.
INSTANTIATE_TEST_SUITE_P(
    Pictures, ScalePixelsTest,
    ::testing::Values(
        ScaleCase{"PointDoubles", FromRows({"RG", "B."}), FilterMode::Point,
                  FromRows({"RRGG", "RRGG", "BB..", "BB.."})},
        ScaleCase{"PointHalvesTakingThePixelUnderEachCentre", FromRows({"RGB.", "#RGB", ".#RG", "B.#R"}),
                  FilterMode::Point, FromRows({"G.", "#G"})},
        ScaleCase{"PointThreeToTwo", FromRows({"RGB"}), FilterMode::Point, FromRows({"RB"})},
        ScaleCase{"PointKeepsTransparency", FromRows({"_R"}), FilterMode::Point, FromRows({"__RR"})},
        ScaleCase{"PointFromRgbIsOpaque", DropAlpha(FromRows({"RG", "B."})), FilterMode::Point,
                  FromRows({"G"})},
        ScaleCase{"BilinearDoublesWithClampedEdges", FromGreys({{0, 100}}), FilterMode::Bilinear,
                  FromGreys({{0, 25, 75, 100}})},
        ScaleCase{"BilinearDoublesInBothDirections", FromGreys({{0, 200}, {200, 0}}), FilterMode::Bilinear,
                  FromGreys({{0, 50, 150, 200}, {50, 75, 125, 150}, {150, 125, 75, 50}, {200, 150, 50, 0}})},
        ScaleCase{"BilinearHalvesByAveragingPairs", FromGreys({{0, 100, 200, 250}}), FilterMode::Bilinear,
                  FromGreys({{50, 225}})},
        ScaleCase{"BilinearToOnePixelTakesTheMiddle", FromGreys({{0, 100, 200}}), FilterMode::Bilinear,
                  FromGreys({{100}})},
        ScaleCase{"SameSizeCopiesExactly", FromRows({"_RG", "B.5"}), FilterMode::Bilinear,
                  FromRows({"_RG", "B.5"})},
        ScaleCase{"SameSizeFromRgbAddsOpaqueAlpha", DropAlpha(FromRows({"5R"})), FilterMode::Point,
                  FromRows({"5R"})}),
    CaseName());

TEST(ScalePixelsBilinearTest, BlendsAlphaLikeTheColourChannels) {
    const Picture source = FromRows({"_."});
    const Picture actual = Scale(source, 4, 1, FilterMode::Bilinear);
    // A quarter of 255 is 63.75 and three quarters are 191.25, rounded to 64 and 191. Alpha gets
    // the same values as the colours, which are not weighted by it.
    const Picture expected{4, 1, {0, 0, 0, 0, 64, 64, 64, 64, 191, 191, 191, 191, 255, 255, 255, 255}};
    EXPECT_TRUE(SamePicture(actual, expected));
}

} // namespace
} // namespace quillory
