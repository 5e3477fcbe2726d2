// Whole-picture resampling on plain bytes: nearest and bilinear, up and down, exact copies.
#include "engine/PixelScaling.h"

#include <gtest/gtest.h>

#include "tests/engine/EngineTestKit.h"
#include "tests/engine/PictureRows.h"

namespace quillory {
namespace {

using namespace enginetest;

Picture Scale(const Picture& source, int width, int height, FilterMode filter) {
    Picture target{width, height, 4, std::vector<uint8_t>(static_cast<size_t>(width * height * 4), 7)};
    ScalePixels({source.bytes, source.width, source.height, source.channels},
                {target.bytes, target.width, target.height, 4}, filter);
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
    EXPECT_TRUE(SamePicture(c.expected, actual.bytes));
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ScalePixelsTest,
    ::testing::Values(
        ScaleCase{"PointDoubles", FromRows({"RG", "BW"}), FilterMode::Point,
                  FromRows({"RRGG", "RRGG", "BBWW", "BBWW"})},
        ScaleCase{"PointHalvesTakingThePixelUnderEachCentre", FromRows({"RGBW", "KRGB", "WKRG", "BWKR"}),
                  FilterMode::Point, FromRows({"GW", "KG"})},
        ScaleCase{"PointThreeToTwo", FromRows({"RGB"}), FilterMode::Point, FromRows({"RB"})},
        ScaleCase{"PointKeepsTransparency", FromRows({".R"}), FilterMode::Point, FromRows({"..RR"})},
        ScaleCase{"PointFromRgbIsOpaque", FromRows({"RG", "BW"}, 3), FilterMode::Point, FromRows({"G"})},
        ScaleCase{"BilinearDoublesWithClampedEdges", FromGreys({{0, 100}}), FilterMode::Bilinear,
                  FromGreys({{0, 25, 75, 100}})},
        ScaleCase{"BilinearDoublesInBothDirections", FromGreys({{0, 200}, {200, 0}}), FilterMode::Bilinear,
                  FromGreys({{0, 50, 150, 200}, {50, 75, 125, 150}, {150, 125, 75, 50}, {200, 150, 50, 0}})},
        ScaleCase{"BilinearHalvesByAveragingPairs", FromGreys({{0, 100, 200, 250}}), FilterMode::Bilinear,
                  FromGreys({{50, 225}})},
        ScaleCase{"BilinearToOnePixelTakesTheMiddle", FromGreys({{0, 100, 200}}), FilterMode::Bilinear,
                  FromGreys({{100}})},
        ScaleCase{"SameSizeCopiesExactly", FromRows({".RG", "BW5"}), FilterMode::Bilinear,
                  FromRows({".RG", "BW5"})},
        ScaleCase{"SameSizeFromRgbAddsOpaqueAlpha", FromRows({"5R"}, 3), FilterMode::Point,
                  FromRows({"5R"})}),
    CaseName());

TEST(ScalePixelsBilinearTest, BlendsAlphaLikeTheColourChannels) {
    const Picture source = FromRows({".W"});
    const Picture actual = Scale(source, 4, 1, FilterMode::Bilinear);
    const Picture expected{4, 1, 4, {0, 0, 0, 0, 64, 64, 64, 64, 191, 191, 191, 191, 255, 255, 255, 255}};
    EXPECT_TRUE(SamePicture(expected, actual.bytes));
}

} // namespace
} // namespace quillory
