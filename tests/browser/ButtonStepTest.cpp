// The backward and forward buttons: one tile per press, refused at the ends and for 0.4 s of game
// time after an accepted press, and their look (faded and not clickable near their end).
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <limits>

#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Probe = ScrollListManagerProbe;

constexpr Color kFaded{1.0f, 1.0f, 1.0f, 0.3f};

// Stores the tile under the list's key, so a harness built from the options starts with that tile
// at rest. The options keep the address of `stored`, which must therefore outlive them and the
// harness; the tests declare it first for that reason.
CarouselOptions RestingOn(int tile, StoredPreferences& stored, Axis axis = Axis::Row) {
    stored.entries["ColoringList"] = tile;
    CarouselOptions options;
    options.axis = axis;
    options.stored = &stored;
    return options;
}

// The expected numbers follow from the row's rest positions, 924 - 462 * tile: tile 1 rests at
// 462, tile 2 at 0 and tile 3 at -462.
TEST(ButtonStep, ForwardGlidesOneTileOnAndHoldsForPointFourSeconds) {
    StoredPreferences stored;
    CarouselOptions options = RestingOn(2, stored);
    // With frames of 0.1 s the hold can be counted in frames: still on after three, over after the
    // fourth.
    options.frameSeconds = 0.1;
    CarouselHarness h(options);
    h.Idle();

    // The press changes the current tile and the target at once, before any frame has run. The
    // strip itself moves in the frames that follow.
    h.List().ForwardButtonPressed();
    EXPECT_EQ(Probe::Current(h.List()), 3);
    EXPECT_EQ(Probe::Target(h.List()), (Vec3{-462.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Probe::Lerping(h.List()));
    EXPECT_TRUE(Probe::ButtonHeld(h.List()));

    h.List().ForwardButtonPressed();
    EXPECT_EQ(Probe::Current(h.List()), 3) << "a second press at once is refused";
    h.Idle(3);
    EXPECT_TRUE(Probe::ButtonHeld(h.List())) << "0.3 s of game time later";
    // The target is the telling value here, because the current tile can fall back to the one
    // under the strip while the glide runs. An accepted press would have changed the target.
    h.List().BackwardButtonPressed();
    EXPECT_EQ(Probe::Target(h.List()), (Vec3{-462.0f, 0.0f, 0.0f})) << "still refused at 0.3 s";
    h.Idle();
    EXPECT_FALSE(Probe::ButtonHeld(h.List())) << "released after 0.4 s";
    // Four frames into the glide the strip is still over tile 2, which is what the step counts from.
    EXPECT_EQ(Probe::Current(h.List()), 2);
    // Counting from tile 2, a step back leads to tile 1 at 462. Had it counted from tile 3, the
    // target would be tile 2 at 0.
    h.List().BackwardButtonPressed();
    EXPECT_TRUE(Probe::ButtonHeld(h.List())) << "accepted again";
    EXPECT_EQ(Probe::Target(h.List()), (Vec3{462.0f, 0.0f, 0.0f}));
    // An ASSERT, because the position below means something only once the strip has come to rest.
    ASSERT_TRUE(h.Settle());
    EXPECT_FLOAT_EQ(h.Along(), 462.0f);
}

// The strip starts at 0 with its target at 462. If the touch had stopped the glide, the strip
// would have stayed short of 400. The touch must end before 0.4 s, or the test would no longer be
// about the hold.
TEST(ButtonStep, ATouchDuringTheHoldDoesNotStopTheGlide) {
    StoredPreferences stored;
    CarouselHarness h(RestingOn(2, stored));
    h.Idle();
    h.List().BackwardButtonPressed();
    h.Hold(20); // 1/3 s: the hold is still on
    EXPECT_GT(h.Along(), 400.0f) << "the strip kept gliding towards tile 1 at 462";
    EXPECT_EQ(Probe::Current(h.List()), 1);
}

// One press from a resting list. A NaN target marks a refusal, so no separate flag is needed, and
// expectedTile is then the tile the list already rests on.
struct StepCase {
    const char* name;
    Axis axis;
    int restTile;
    bool forward;
    int expectedTile;
    float expectedTarget; // along the list; NaN: the press is refused
};
void PrintTo(const StepCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"restTile", c.restTile},
                       testing::Field{"forward", c.forward}, testing::Field{"expectedTile", c.expectedTile},
                       testing::Field{"expectedTarget", c.expectedTarget});
}

class Step : public ::testing::TestWithParam<StepCase> {};

// The current tile is read before another frame runs, so it shows what the press chose and not
// where the strip has got to. An accepted press is then followed until the strip rests exactly on
// its target.
TEST_P(Step, MovesOneTileWithinTheList) {
    StoredPreferences stored;
    CarouselHarness h(RestingOn(GetParam().restTile, stored, GetParam().axis));
    h.Idle();
    const Vec3 before = Probe::Target(h.List());
    GetParam().forward ? h.List().ForwardButtonPressed() : h.List().BackwardButtonPressed();

    EXPECT_EQ(Probe::Current(h.List()), GetParam().expectedTile);
    // NaN equals nothing, itself included, so a refused case has to be recognised with isnan and
    // must return before the float comparisons. A refused press also starts no hold, which leaves
    // the other button usable straight away.
    if (std::isnan(GetParam().expectedTarget)) {
        EXPECT_FALSE(Probe::ButtonHeld(h.List()));
        EXPECT_EQ(Probe::Target(h.List()), before);
        return;
    }
    const Vec3 target = Probe::Target(h.List());
    // A row moves along x and a column along y, so the target is read from the matching component.
    EXPECT_FLOAT_EQ(GetParam().axis == Axis::Row ? target.x : target.y, GetParam().expectedTarget);
    ASSERT_TRUE(h.Settle());
    EXPECT_FLOAT_EQ(h.Along(), GetParam().expectedTarget);
}

constexpr float kRefused = std::numeric_limits<float>::quiet_NaN();

// The two axes run in opposite directions. In a row, going forward lowers the position by 462 per
// tile. In a column it raises it by 238: tile 0 rests at -476, tile 1 at -238 and tile 2 at 0,
// which is why forward from tile 0 expects -238.
INSTANTIATE_TEST_SUITE_P(
    Carousel, Step,
    ::testing::Values(StepCase{"RowForward", Axis::Row, 2, true, 3, -462.0f},
                      StepCase{"RowBackward", Axis::Row, 2, false, 1, 462.0f},
                      StepCase{"RowForwardAtTheLastTile", Axis::Row, 4, true, 4, kRefused},
                      StepCase{"RowBackwardAtTile0", Axis::Row, 0, false, 0, kRefused},
                      StepCase{"ColumnForwardMovesUp", Axis::Column, 0, true, 1, -238.0f},
                      StepCase{"ColumnBackward", Axis::Column, 3, false, 2, 0.0f},
                      StepCase{"ColumnBackwardAtTile0", Axis::Column, 0, false, 0, kRefused}),
    CaseName{});

// A button's availability stands for two things at once, whether it can be clicked and which tint
// it has.
struct LookCase {
    const char* name;
    ListClass listClass;
    Axis axis;
    int restTile;
    bool backwardAvailable;
    bool forwardAvailable;
};
void PrintTo(const LookCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"restTile", c.restTile},
                       testing::Field{"backwardAvailable", c.backwardAvailable},
                       testing::Field{"forwardAvailable", c.forwardAvailable});
}

class ButtonLook : public ::testing::TestWithParam<LookCase> {};

TEST_P(ButtonLook, FadesTheButtonThatHasNowhereToGo) {
    StoredPreferences stored;
    CarouselOptions options = RestingOn(GetParam().restTile, stored, GetParam().axis);
    options.listClass = GetParam().listClass;
    CarouselHarness h(options);
    h.Idle();

    // The tint must match exactly, so a button caught partway between white and faded would fail.
    const auto check = [](SceneObject& button, bool available, const char* which) {
        EXPECT_EQ(button.Get<UiButton>()->interactable, available) << which;
        const Color c = button.Get<UiImage>()->color;
        EXPECT_EQ(c, available ? kWhite : kFaded)
            << which << " tint (" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
    };
    check(h.Backward(), GetParam().backwardAvailable, "backward");
    check(h.Forward(), GetParam().forwardAvailable, "forward");
}

// The last case shares its axis and tile with the first and differs in the list class alone, yet
// its backward button stays available at tile 0.
INSTANTIATE_TEST_SUITE_P(
    Carousel, ButtonLook,
    ::testing::Values(LookCase{"RowAtTile0", ListClass::Carousel, Axis::Row, 0, false, true},
                      LookCase{"RowInTheMiddle", ListClass::Carousel, Axis::Row, 2, true, true},
                      LookCase{"RowAtTheLastTile", ListClass::Carousel, Axis::Row, 4, true, false},
                      LookCase{"ColumnAtTile0", ListClass::Carousel, Axis::Column, 0, false, true},
                      LookCase{"ColumnAtTheLastTile", ListClass::Carousel, Axis::Column, 4, true, false},
                      LookCase{"PositiveSpacingKeepsBothAtTile0", ListClass::Variant, Axis::Row, 0, true,
                               true}),
    CaseName{});

TEST(ButtonStep, ButtonsFadeWithinHalfASpacingOfTheirEnd) {
    StoredPreferences stored;
    CarouselHarness h(RestingOn(0, stored));
    h.Idle();
    h.PlaceAt(899.5f); // 924 - 24.5: still within 25 of tile 0's snap point
    h.Window().velocity = {500.0f, 0.0f};
    h.Update();
    EXPECT_FALSE(h.Backward().Get<UiButton>()->interactable);
    h.PlaceAt(898.5f);
    h.Update();
    EXPECT_TRUE(h.Backward().Get<UiButton>()->interactable);
}

// At tile 0 a list that manages its buttons would fade the backward one, so this is where a stray
// write would show. The tint differs from both white and the faded colour, so setting either would
// be noticed.
TEST(ButtonStep, WithoutUseButtonsTheButtonsKeepTheirLook) {
    StoredPreferences stored;
    CarouselOptions options = RestingOn(0, stored);
    options.useButtons = false;
    CarouselHarness h(options);
    const Color sceneTint{0.2f, 0.4f, 0.6f, 1.0f};
    h.Backward().Get<UiImage>()->color = sceneTint;
    h.Idle(3);
    EXPECT_EQ(h.Backward().Get<UiImage>()->color, sceneTint);
    EXPECT_TRUE(h.Backward().Get<UiButton>()->interactable);
}

} // namespace
} // namespace quillory::testing
