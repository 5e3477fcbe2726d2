// The carousel's set-up: layout, snap points, the restored tile, and short lists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::FloatEq;
using Probe = ScrollListManagerProbe;

// Puts the tile under "ColoringList", the default prefix in CarouselOptions, where the carousel
// finds it at set-up. The options keep only a pointer to the store, so callers declare the store
// before the harness to make it live longer.
CarouselOptions Remembering(int tile, StoredPreferences& stored, Axis axis = Axis::Row, int tiles = 5) {
    stored.entries["ColoringList"] = tile;
    CarouselOptions options;
    options.axis = axis;
    options.tiles = tiles;
    options.stored = &stored;
    return options;
}

TEST(CarouselSetup, RowOfFiveFollowsTheWorkedExample) {
    StoredPreferences stored;
    CarouselHarness h(Remembering(2, stored));
    const ScrollListManager& list = h.List();

    // The pitch is 512 - 50 = 462 and tile i of five rests at (2 - i) * 462, so tile 0 needs the
    // strip at 924 and tile 4 needs it at -924.
    EXPECT_THAT(Probe::SnapPositions(list), ElementsAre(924.0f, 462.0f, 0.0f, -462.0f, -924.0f));
    EXPECT_FLOAT_EQ(Probe::HalfPitch(list), 231.0f);
    // Neighbours overlap by 50, which gives 5 * 512 - 4 * 50 = 2360.
    EXPECT_EQ(h.ListRect().size, (Vec2{2360.0f, 288.0f})) << "list length C*n + spacing*(n-1)";
    EXPECT_EQ(h.WindowRect().size, (Vec2{512.0f, 288.0f})) << "the window shows one tile";
    EXPECT_EQ(h.Grid().cellSize, (Vec2{512.0f, 288.0f}));
    EXPECT_EQ(h.Grid().spacing, (Vec2{-50.0f, 0.0f}));
    EXPECT_EQ(h.Grid().startAxis, GridAxis::Vertical);
    EXPECT_EQ(h.Grid().constraint, GridConstraint::FixedRowCount);
    EXPECT_EQ(h.Grid().constraintCount, 1);
    EXPECT_TRUE(h.Window().horizontal);
    EXPECT_FALSE(h.Window().vertical);

    EXPECT_FLOAT_EQ(h.Along(), 0.0f) << "restored tile 2 is centred at once";
    EXPECT_EQ(Probe::Current(list), 2);
    h.Idle();
    EXPECT_FALSE(Probe::Lerping(list)) << "the jump's glide ends on the first frame";
    // The neighbours are a full pitch from the centre, where the scale has already reached its
    // lower bound of 0.5.
    EXPECT_THAT(h.TileScales(), ElementsAre(0.5f, 0.5f, 1.2f, 0.5f, 0.5f));
    EXPECT_EQ(h.Backward().Get<UiImage>()->color, kWhite);
    EXPECT_EQ(h.Forward().Get<UiImage>()->color, kWhite);
}

TEST(CarouselSetup, ColumnRunsItsSnapPointsAgainstTheTiles) {
    StoredPreferences stored;
    CarouselHarness h(Remembering(0, stored, Axis::Column));
    const ScrollListManager& list = h.List();

    // The pitch is 288 - 50 = 238. The points fall in value as they do for a row, but a column
    // reads them backwards: tile c rests at index 4 - c, so tile 0 uses -476.
    EXPECT_THAT(Probe::SnapPositions(list), ElementsAre(476.0f, 238.0f, 0.0f, -238.0f, -476.0f));
    EXPECT_FLOAT_EQ(Probe::HalfPitch(list), 119.0f);
    EXPECT_EQ(h.ListRect().size, (Vec2{512.0f, 1240.0f}));
    EXPECT_EQ(h.Grid().spacing, (Vec2{0.0f, -50.0f}));
    EXPECT_EQ(h.Grid().startAxis, GridAxis::Horizontal);
    EXPECT_EQ(h.Grid().constraint, GridConstraint::FixedColumnCount);
    EXPECT_FALSE(h.Window().horizontal);
    EXPECT_TRUE(h.Window().vertical);

    EXPECT_FLOAT_EQ(h.Along(), -476.0f) << "tile 0 of a column sits at the last snap point";
    EXPECT_EQ(Probe::Current(list), 0);
    h.Idle();
    EXPECT_THAT(h.TileScales(), ElementsAre(1.2f, 0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(h.Backward().Get<UiButton>()->interactable) << "tile 0 has no previous tile";
    EXPECT_TRUE(h.Forward().Get<UiButton>()->interactable);
}

TEST(CarouselSetup, TakesCellSizeAndSpacingFromAGridTheSceneSet) {
    CarouselOptions options;
    options.gridCellSize = {400.0f, 200.0f};
    // A row takes the 20 and ignores the 7, which makes the pitch 400 + 20 = 420 and the outermost
    // snap points 2 * 420 = 840 from the centre.
    options.gridSpacing = {20.0f, 7.0f};
    CarouselHarness h(options);

    EXPECT_FLOAT_EQ(h.List().cellSizeX, 400.0f);
    EXPECT_FLOAT_EQ(h.List().cellSizeY, 200.0f);
    EXPECT_FLOAT_EQ(h.List().spacing, 20.0f);
    EXPECT_EQ(h.WindowRect().size, (Vec2{400.0f, 200.0f}));
    EXPECT_THAT(Probe::SnapPositions(h.List()), ElementsAre(840.0f, 420.0f, 0.0f, -420.0f, -840.0f));
}

TEST(CarouselSetup, GridSpacingAcrossTheListLeavesTheSpacingAlone) {
    CarouselOptions options;
    options.gridSpacing = {0.0f, 30.0f}; // a row reads only x, which is 0
    CarouselHarness h(options);

    // The carousel's spacing and the grid's can differ: x is 0, so the field keeps its default of
    // -50, while the grid keeps the vector it was given.
    EXPECT_FLOAT_EQ(h.List().spacing, -50.0f);
    EXPECT_EQ(h.Grid().spacing, (Vec2{0.0f, 30.0f})) << "a spacing set in the scene is not overwritten";
}

// A remembered tile from a longer list (or a damaged store) opens at the nearest end.
struct RememberedCase {
    const char* name;
    int stored;
    int expectedTile;
    float expectedX;
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct it prints.
void PrintTo(const RememberedCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"stored", c.stored},
                       testing::Field{"expectedTile", c.expectedTile},
                       testing::Field{"expectedX", c.expectedX});
}

class RememberedTile : public ::testing::TestWithParam<RememberedCase> {};

TEST_P(RememberedTile, IsClampedIntoTheList) {
    StoredPreferences stored;
    CarouselHarness h(Remembering(GetParam().stored, stored));
    // FirstPos holds the raw number and Current the clamped tile: with 9 stored and five tiles,
    // Current becomes 4 and the strip opens at -924.
    EXPECT_EQ(Probe::FirstPos(h.List()), GetParam().stored) << "the stored value itself is kept";
    EXPECT_EQ(Probe::Current(h.List()), GetParam().expectedTile);
    EXPECT_FLOAT_EQ(h.Along(), GetParam().expectedX);
    h.Idle();
    EXPECT_FLOAT_EQ(h.TileScale(GetParam().expectedTile), 1.2f);
}

INSTANTIATE_TEST_SUITE_P(CarouselSetup, RememberedTile,
                         ::testing::Values(RememberedCase{"LastTile", 4, 4, -924.0f},
                                           RememberedCase{"BeyondAShorterList", 9, 4, -924.0f},
                                           RememberedCase{"Negative", -3, 0, 924.0f}),
                         CaseName{});

// Lists shorter than two tiles have a missing neighbour: nothing may reach for it.
struct ShortListCase {
    const char* name;
    int tiles;
};
void PrintTo(const ShortListCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"tiles", c.tiles});
}

class ShortList : public ::testing::TestWithParam<ShortListCase> {};

// Steps both ways, drags and settles with zero or one tile, so that the button, scaling and glide
// paths each run while there is no tile on either side.
TEST_P(ShortList, RunsFramesAndButtonsWithoutANeighbour) {
    CarouselOptions options;
    options.tiles = GetParam().tiles;
    CarouselHarness h(options);
    h.Idle();
    h.List().ForwardButtonPressed();
    h.List().BackwardButtonPressed();
    // Moves the strip off its resting point, so that a single tile has to come back from 100 to 0
    // once the pointer is up.
    h.PlaceAt(100.0f);
    h.Hold(3);
    EXPECT_TRUE(h.Settle());
    h.Idle(); // the arrival frame scales the current tile from where the strip was just before

    EXPECT_EQ(Probe::Current(h.List()), 0);
    EXPECT_FALSE(Probe::ButtonHeld(h.List())) << "a press with nowhere to go is refused";
    EXPECT_FALSE(h.Forward().Get<UiButton>()->interactable);
    EXPECT_FALSE(h.Backward().Get<UiButton>()->interactable);
    // An empty list has no child 0 to measure, so position and scale are checked for the one-tile
    // list alone.
    if (GetParam().tiles == 1) {
        EXPECT_FLOAT_EQ(h.Along(), 0.0f) << "the one tile glides back to the centre";
        EXPECT_FLOAT_EQ(h.TileScale(0), 1.2f);
    }
}

INSTANTIATE_TEST_SUITE_P(CarouselSetup, ShortList,
                         ::testing::Values(ShortListCase{"NoTiles", 0}, ShortListCase{"OneTile", 1}),
                         CaseName{});

TEST(CarouselSetup, VariantShowsEveryTileAtTheFocusedScale) {
    CarouselOptions options;
    options.listClass = ListClass::Variant;
    options.tiles = 6;
    CarouselHarness h(options);
    EXPECT_FLOAT_EQ(h.List().spacing, 100.0f) << "the variant's own default";
    // The pitch is 512 + 100 = 612. With six tiles the centre falls between tiles 2 and 3, so the
    // points start at 2.5 * 612 = 1530 and none of them is 0.
    EXPECT_THAT(Probe::SnapPositions(h.List()),
                ElementsAre(1530.0f, 918.0f, 306.0f, -306.0f, -918.0f, -1530.0f));
    EXPECT_THAT(h.TileScales(), Each(FloatEq(1.2f))) << "after set-up";

    h.Idle();
    EXPECT_THAT(h.TileScales(), Each(FloatEq(1.2f))) << "at rest";
    // 612 is the midpoint of 918 and 306, a position where the plain carousel shows both tiles at
    // 0.85.
    h.PlaceAt(612.0f); // between tiles 1 and 2
    h.Hold();
    EXPECT_THAT(h.TileScales(), Each(FloatEq(1.2f))) << "held between two tiles";
    // Lets the strip come to rest after the hold, so that the glide checked next comes from the
    // button press.
    h.Settle();
    h.List().ForwardButtonPressed();
    h.Idle(5);
    EXPECT_THAT(h.TileScales(), Each(FloatEq(1.2f))) << "during a button glide";
    ASSERT_TRUE(h.Settle());
    EXPECT_THAT(h.TileScales(), Each(FloatEq(1.2f))) << "after the glide";
}

} // namespace
} // namespace quillory::testing
