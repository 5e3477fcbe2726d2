// Snap windows, the speed below which a released strip snaps, gliding, and touch tracking.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using ::testing::ElementsAre;
using Probe = ScrollListManagerProbe;

// A row or column of 5 with the defaults, resting on tile 2 (position 0).
CarouselHarness RestingOnTile2(StoredPreferences& stored, Axis axis) {
    // The stored index is what the list opens on, so this must be set before the harness is built.
    stored.entries["ColoringList"] = 2;
    CarouselOptions options;
    options.axis = axis;
    // The harness is given a pointer to the caller's storage, so `stored` has to outlive the
    // returned harness; the tests declare it first for that reason.
    options.stored = &stored;
    return CarouselHarness(options);
}

// `position` runs along the strip's axis: x for a row, y for a column.
struct WindowCase {
    const char* name;
    Axis axis;
    float position;
    int expectedTile; // -1: no window holds the position
};
void PrintTo(const WindowCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"position", c.position},
                       testing::Field{"expectedTile", c.expectedTile});
}

class SnapWindow : public ::testing::TestWithParam<WindowCase> {};

// Neighbouring windows overlap by one unit. Window 0 is (692, 1155] and window 1 is (230, 693], so
// 692.5 and 693 lie in both and go to tile 0, while 692 lies in window 1 alone. The last window is
// (-1156, -693], which takes -1155.5 but not -1156.
TEST_P(SnapWindow, PicksTheFirstWindowHoldingThePosition) {
    StoredPreferences stored;
    CarouselHarness h = RestingOnTile2(stored, GetParam().axis);
    h.Idle();
    // A glide still running would move the strip and its target by itself, and the checks below
    // could not tell that from a snap.
    ASSERT_FALSE(Probe::Lerping(h.List()));
    h.PlaceAt(GetParam().position);
    // Kept for the cases outside every window, where the update must leave the old target
    // untouched.
    const Vec3 before = Probe::Target(h.List());
    h.Update(); // released and still: the snap step looks for a window

    const int expected = GetParam().expectedTile;
    if (expected < 0) {
        EXPECT_FALSE(Probe::Lerping(h.List())) << "no snap target outside every window";
        EXPECT_EQ(Probe::Target(h.List()), before);
        EXPECT_EQ(Probe::Current(h.List()), 2) << "the current tile stays what it was";
        return;
    }
    EXPECT_EQ(Probe::Current(h.List()), expected);
    const std::vector<float>& snaps = Probe::SnapPositions(h.List());
    // A column counts its tiles from the bottom while its snap points run from the top, so the
    // index is mirrored: tile 4 uses snap 0 at 476 and tile 1 uses snap 3 at -238.
    const float target = snaps[static_cast<size_t>(GetParam().axis == Axis::Row ? expected : 4 - expected)];
    const Vec3 expectedTarget = GetParam().axis == Axis::Row ? Vec3{target, 0, 0} : Vec3{0, target, 0};
    EXPECT_EQ(Probe::Target(h.List()), expectedTarget)
        << "target (" << Probe::Target(h.List()).x << ", " << Probe::Target(h.List()).y << ")";
}

// Row of 5: snap points 924, 462, 0, -462, -924, half pitch 231; window i is (s - 232, s + 231].
INSTANTIATE_TEST_SUITE_P(Carousel, SnapWindow,
                         ::testing::Values(WindowCase{"OnTile0", Axis::Row, 924.0f, 0},
                                           WindowCase{"OverlapPicksTheLowerIndex", Axis::Row, 692.5f, 0},
                                           WindowCase{"UpperEndOfWindow1", Axis::Row, 693.0f, 0},
                                           WindowCase{"LowerEndOfWindow0IsOpen", Axis::Row, 692.0f, 1},
                                           WindowCase{"UpperEndOfWindow0", Axis::Row, 1155.0f, 0},
                                           WindowCase{"JustBeyondTile0", Axis::Row, 1155.5f, -1},
                                           WindowCase{"FarBeyondTile0", Axis::Row, 1200.0f, -1},
                                           WindowCase{"JustInsideTheLastWindow", Axis::Row, -1155.5f, 4},
                                           WindowCase{"OneUnitPastTheLastHalfPitch", Axis::Row, -1156.0f, -1},
                                           WindowCase{"ColumnTopSnapIsTheLastTile", Axis::Column, 476.0f, 4},
                                           WindowCase{"ColumnBottomSnapIsTile0", Axis::Column, -476.0f, 0},
                                           WindowCase{"ColumnBetweenTiles1And0", Axis::Column, -300.0f, 1}),
                         CaseName{});

struct SpeedCase {
    const char* name;
    Vec2 velocity;
    bool snaps;
};
void PrintTo(const SpeedCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"velocity", c.velocity}, testing::Field{"snaps", c.snaps});
}

class SnapSpeed : public ::testing::TestWithParam<SpeedCase> {};

// 500 lies in window 1, (230, 693], so the current tile must become 1 in each case; speed decides
// just whether a glide towards 462 starts.
TEST_P(SnapSpeed, OnlyASlowStripSnaps) {
    StoredPreferences stored;
    CarouselHarness h = RestingOnTile2(stored, Axis::Row);
    h.Idle();
    h.PlaceAt(500.0f); // in tile 1's window
    h.Window().velocity = GetParam().velocity;
    h.Update();

    EXPECT_EQ(Probe::Lerping(h.List()), GetParam().snaps);
    EXPECT_EQ(Probe::Current(h.List()), 1) << "a fast strip still tracks the tile it is over";
}

// The limit is 100 and is itself too fast: 99.9 snaps and 100 does not, in either direction. For a
// row the x speed counts, so 5000 along y still snaps.
INSTANTIATE_TEST_SUITE_P(Carousel, SnapSpeed,
                         ::testing::Values(SpeedCase{"Still", {0.0f, 0.0f}, true},
                                           SpeedCase{"JustBelowTheThreshold", {99.9f, 0.0f}, true},
                                           SpeedCase{"BackwardsJustBelow", {-99.9f, 0.0f}, true},
                                           SpeedCase{"AtTheThreshold", {100.0f, 0.0f}, false},
                                           SpeedCase{"BackwardsAtTheThreshold", {-100.0f, 0.0f}, false},
                                           SpeedCase{"FastAcrossTheRowOnly", {0.0f, 5000.0f}, true}),
                         CaseName{});

// Each step covers a tenth of what is left: 500 - 3.8 = 496.2, then 496.2 - 3.42 = 492.78. Such
// steps alone would keep shrinking short of 462, so the exact arrival needs a closing step of its
// own.
TEST(Carousel, GlidesATenthOfTheWayAndSettlesExactly) {
    StoredPreferences stored;
    CarouselHarness h = RestingOnTile2(stored, Axis::Row);
    h.Idle();
    h.PlaceAt(500.0f);
    h.Update();
    EXPECT_FLOAT_EQ(h.Along(), 496.2f) << "500 + 0.1 * (462 - 500)";
    h.Update();
    EXPECT_FLOAT_EQ(h.Along(), 492.78f);

    // Given a speed so that the zero checked after arrival means something; 40 is below the
    // snapping limit of 100, so it does not hold back the glide.
    h.Window().velocity = {40.0f, 0.0f};
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.Along(), 462.0f) << "the last step lands exactly on the snap point";
    EXPECT_EQ(h.Window().velocity, (Vec2{0.0f, 0.0f})) << "arrival stops the scroll view";
    EXPECT_EQ(Probe::Current(h.List()), 1);
    // The tile come to rest on is enlarged to about 1.2, and the others must be exactly 0.5.
    EXPECT_THAT(h.TileScales(), ElementsAre(0.5f, ::testing::FloatNear(1.2f, 0.01f), 0.5f, 0.5f, 0.5f));
}

// While the finger is down and the strip slow, one frame starts a glide and moves a tenth of the
// way, the next moves the target onto the strip and ends it: a pull on every second frame.
TEST(Carousel, AHeldStripIsPulledOnEverySecondFrame) {
    StoredPreferences stored;
    CarouselHarness h = RestingOnTile2(stored, Axis::Row);
    h.Idle();
    h.PlaceAt(500.0f);
    std::vector<float> positions;
    // Positions are noted after each held frame: 500 goes to 496.2, stays, goes to 492.78, stays.
    // Stopping after an even number of frames is why no glide is running at the end.
    for (int frame = 0; frame < 4; ++frame) {
        h.Hold();
        positions.push_back(h.Along());
    }
    EXPECT_THAT(positions,
                ElementsAre(496.2f, 496.2f, ::testing::FloatEq(492.78f), ::testing::FloatEq(492.78f)));
    EXPECT_FALSE(Probe::Lerping(h.List()));
}

// -200 lies in tile 1's window, which with snap points 238 apart is (-358, -119]. The strip must
// settle on y = -238 and keep x at 0.
TEST(Carousel, ColumnGlideMovesAlongY) {
    StoredPreferences stored;
    CarouselHarness h = RestingOnTile2(stored, Axis::Column);
    h.Idle();
    h.PlaceAt(-200.0f); // snap index 3 (-238), tile 1
    ASSERT_TRUE(h.Settle());
    EXPECT_EQ(h.ListRect().position, (Vec2{0.0f, -238.0f}));
    EXPECT_EQ(Probe::Current(h.List()), 1);
}

} // namespace
} // namespace quillory::testing
