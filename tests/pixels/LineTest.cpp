/*
 * Walks lines from start to end and compares the points where a dab lands with a list written out
 * for each case.
 */
#include "pixels/Line.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace quillory {
namespace {

using Points = std::vector<std::pair<int, int>>;

// The expected points fit one rule: a dab lands on each (brushSize / 2 + 1)th point of the walk,
// counting the start as the first. Size 8 dabs each fifth point, so x is 4, 9, 14 and 19. Size 2
// needs a second point, so a one-pixel line gets no dab.
struct LineCase {
    std::string name;
    Vec2 start;
    Vec2 end;
    int brushSize;
    Points dabs;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

// The end is included only when a step lands on it: from 4 to 19 by 5 gives four points.
Points Horizontal(int from, int to, int step) {
    Points points;
    for (int x = from; x <= to; x += step) {
        points.emplace_back(x, 0);
    }
    return points;
}

class LineSpacing : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineSpacing, DabsEverySpacedPointOfTheWalk) {
    const LineCase& c = GetParam();
    Points dabs;
    ForEachLineDab(c.start, c.end, c.brushSize, [&](int x, int y) { dabs.emplace_back(x, y); });
    EXPECT_EQ(dabs, c.dabs);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineSpacing,
    ::testing::Values(
        LineCase{"Size8EveryFifthPoint", {0, 0}, {20, 0}, 8, Horizontal(4, 19, 5)},
        LineCase{"Size1EveryPointBothEndsIncluded", {0, 0}, {20, 0}, 1, Horizontal(0, 20, 1)},
        LineCase{"FractionsTruncateTowardZero", {-0.5f, 0.9f}, {3.7f, 0.2f}, 1, Horizontal(0, 3, 1)},
        LineCase{"DiagonalStepsBothAxesAtOnce", {0, 0}, {3.5f, 3.5f}, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"SteepBackwardsLine", {5, 10}, {3, 2}, 4, {{5, 8}, {4, 5}, {3, 2}}},
        LineCase{"OnePixelSize0DabsOnce", {2.2f, 3.7f}, {2.9f, 3.1f}, 0, {{2, 3}}},
        LineCase{"OnePixelSize1DabsOnce", {2.2f, 3.7f}, {2.9f, 3.1f}, 1, {{2, 3}}},
        LineCase{"OnePixelSize2DabsNothing", {2.2f, 3.7f}, {2.9f, 3.1f}, 2, {}}),
    [](const auto& p) { return p.param.name; });

} // namespace
} // namespace quillory
