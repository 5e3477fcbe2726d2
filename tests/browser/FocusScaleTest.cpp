// Focus scaling: the centred tile at 1.2, its neighbours shrinking with their distance from the
// centre down to 0.5, measured from the strip's position while it moves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Probe = ScrollListManagerProbe;

struct ScaleCase {
    const char* name;
    Axis axis;
    int restTile; // where the strip rested before it moved to `position`
    float position;
    std::vector<float> expected; // tiles 0 to 4
};
void PrintTo(const ScaleCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"restTile", c.restTile},
                       testing::Field{"position", c.position}, testing::Field{"expected", c.expected});
}

std::string Describe(const std::vector<float>& scales) {
    std::string out;
    for (float s : scales) {
        out += std::to_string(s) + " ";
    }
    return out;
}

class FocusScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(FocusScale, FollowsTheStripBetweenTiles) {
    StoredPreferences stored;
    stored.entries["ColoringList"] = GetParam().restTile;
    CarouselOptions options;
    options.axis = GetParam().axis;
    options.stored = &stored;
    CarouselHarness h(options);
    h.Idle();
    h.PlaceAt(GetParam().position);
    h.Window().velocity = {500.0f, 500.0f}; // still flung: no glide, the strip stays put
    h.Update();

    ASSERT_FALSE(Probe::Lerping(h.List()));
    const std::vector<float> actual = h.TileScales();
    ASSERT_EQ(actual.size(), GetParam().expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], GetParam().expected[i], 1e-4)
            << "tile " << i << "; scales " << Describe(actual) << "at " << GetParam().position;
    }
}

// Row: snap points 924, 462, 0, -462, -924 (half pitch 231). Column: 476 ... -476 (half pitch 119),
// tile c centred at the snap point of index 4 - c.
INSTANTIATE_TEST_SUITE_P(
    Carousel, FocusScale,
    ::testing::Values(
        ScaleCase{"RowCentredOnTile2", Axis::Row, 2, 0.0f, {0.5f, 0.5f, 1.2f, 0.5f, 0.5f}},
        ScaleCase{"RowHalfwayBetweenTiles1And2", Axis::Row, 2, 231.0f, {0.5f, 0.85f, 0.85f, 0.5f, 0.5f}},
        ScaleCase{"RowAQuarterTowardsTile1", Axis::Row, 2, 115.5f, {0.5f, 0.675f, 1.025f, 0.5f, 0.5f}},
        ScaleCase{"RowNearTile0HasNoPrevious", Axis::Row, 0, 800.0f, {1.01212f, 0.68788f, 0.5f, 0.5f, 0.5f}},
        ScaleCase{"RowNearTile4HasNoNext", Axis::Row, 4, -850.0f, {0.5f, 0.5f, 0.5f, 0.61212f, 1.08788f}},
        ScaleCase{"ColumnHalfwayTowardsTile1", Axis::Column, 2, -119.0f, {0.5f, 0.85f, 0.85f, 0.5f, 0.5f}},
        ScaleCase{"ColumnHalfwayTowardsTile3", Axis::Column, 2, 119.0f, {0.5f, 0.5f, 0.85f, 0.85f, 0.5f}}),
    CaseName{});

} // namespace
} // namespace quillory::testing
