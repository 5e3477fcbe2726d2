// Scroll views through whole frames: where a press starts a drag, a drag moving the strip with
// the pointer on the enabled axes and taking the press from the buttons, the glide after a
// fling, the app's hand on the velocity, and the spring back from past an end.
#include <cmath>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sstream>

#include "engine/ScrollDragStage.h"
#include "tests/engine/ScrollTestScene.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;
using ::testing::ElementsAreArray;

constexpr Vec2 kCentre = ScrollTestScene::kViewCentre;
// The strip (1000 wide in a 200 wide view) covers the view for x in [-400, 400].
constexpr float kRightmost = 400.0f;
constexpr float kLeftmost = -400.0f;
constexpr float kSecondsPerFrame = static_cast<float>(kStep);

std::string Show(Vec2 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ")";
    return out.str();
}

void ExpectAt(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_TRUE(std::abs(actual.x - expected.x) < 1e-3f && std::abs(actual.y - expected.y) < 1e-3f)
        << what << ": expected " << Show(expected) << ", got " << Show(actual);
}

// --- Where a press takes hold of the strip ---

struct PressCase {
    const char* name;
    Vec2 at;
    bool drags;
    StripOptions options = {};
    friend void PrintTo(const PressCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"at", c.at}, testing::Field{"drags", c.drags});
    }
};

class ScrollPressTest : public ::testing::TestWithParam<PressCase> {};

TEST_P(ScrollPressTest, OnlyAPressOnTheViewOrOnWhatItHoldsStartsADrag) {
    const PressCase& c = GetParam();
    ScrollTestScene scene(c.options);
    scene.Drag(c.at, c.at + Vec2{-60.0f, 0.0f}, 3);
    EXPECT_EQ(scene.StripAt().x, c.drags ? -60.0f : 0.0f);
}

StripOptions TallStrip() {
    StripOptions options;
    options.stripSize = {1000.0f, 300.0f}; // its tiles sit in the top row, above the view
    return options;
}

INSTANTIATE_TEST_SUITE_P(Presses, ScrollPressTest,
                         ::testing::Values(PressCase{"OnTheCentredTile", kCentre, true},
                                           PressCase{"OnATileOutsideTheViewsRectangle", {560, 200}, true},
                                           PressCase{"OnTheViewsEmptyPart", {400, 180}, true, TallStrip()},
                                           PressCase{"OnTheBackgroundBesideTheView", {400, 50}, false},
                                           PressCase{"OnAnImageDrawnOverTheView", {490, 240}, false}),
                         CaseName());

// --- A drag moves the strip by the pointer's movement ---

struct DragCase {
    const char* name;
    StripOptions options;
    Vec2 expected; // after the pointer moved by (-60, 30)
    friend void PrintTo(const DragCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"expected", c.expected});
    }
};

class ScrollDragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScrollDragTest, TheStripFollowsThePointerOnTheEnabledAxesOnly) {
    const DragCase& c = GetParam();
    ScrollTestScene scene(c.options);
    scene.PressAndMove(kCentre, kCentre + Vec2{-60.0f, 30.0f}, 4);
    ExpectAt(scene.StripAt(), c.expected, "held");
    scene.Frame(Release(kCentre + Vec2{-60.0f, 30.0f}));
    ExpectAt(scene.StripAt(), c.expected, "released");
}

StripOptions Axes(bool horizontal, bool vertical, float mountScale = 1.0f) {
    StripOptions options = TallStrip();
    options.horizontal = horizontal;
    options.vertical = vertical;
    options.mountScale = mountScale;
    return options;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, ScrollDragTest,
    ::testing::Values(DragCase{"HorizontalOnly", Axes(true, false), {-60, 0}},
                      DragCase{"VerticalOnly", Axes(false, true), {0, 30}},
                      DragCase{"BothAxes", Axes(true, true), {-60, 30}},
                      // The strip's units are half a screen pixel there.
                      DragCase{"InsideAParentScaledTwice", Axes(true, true, 2.0f), {-30, 15}}),
    CaseName());

TEST(ScrollDrag, TheLateUpdateSeesTheStripWhereThisFramesPointerPutIt) {
    ScrollTestScene scene;
    std::vector<float> seen;
    scene.LateUpdate() = [&] { seen.push_back(scene.StripAt().x); };
    scene.PressAndMove(kCentre, kCentre + Vec2{-60.0f, 0.0f}, 3);
    EXPECT_THAT(seen, ElementsAreArray({0.0f, -20.0f, -40.0f, -60.0f}));
}

// --- Taps click, drags do not ---

struct TapCase {
    const char* name;
    std::vector<Vec2> path; // pressed at the first point, held at the middle ones, released at the last
    std::vector<int> clicks;
    friend void PrintTo(const TapCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"path", c.path}, testing::Field{"clicks", c.clicks});
    }
};

class ScrollTapTest : public ::testing::TestWithParam<TapCase> {};

TEST_P(ScrollTapTest, AButtonClicksOnlyWhenThePressNeverBecameADrag) {
    const TapCase& c = GetParam();
    ScrollTestScene scene;
    scene.Frame(Press(c.path.front()));
    for (size_t i = 1; i + 1 < c.path.size(); ++i) {
        scene.Frame(Hold(c.path[i]));
    }
    scene.Frame(Release(c.path.back()));
    EXPECT_THAT(scene.clicks, ElementsAreArray(c.clicks)) << "strip at " << Show(scene.StripAt());
}

INSTANTIATE_TEST_SUITE_P(
    Taps, ScrollTapTest,
    ::testing::Values(
        TapCase{"ATapClicks", {kCentre, kCentre}, {2}},
        TapCase{"AWobbleWithinTheThresholdClicks", {kCentre, {405, 203}, {392, 200}, kCentre}, {2}},
        TapCase{"ADragAwayAndBackClicksNothing", {kCentre, {380, 200}, {360, 200}, {380, 200}, kCentre}, {}},
        // Press and release both land on tile 2, but the pointer crossed the threshold.
        TapCase{"ASwipeWithinOneFrameClicksNothing", {{420, 200}, {380, 200}}, {}}),
    CaseName());

// The app moves the strip every frame (a carousel's glide); a press stops a strip that moves, and
// clicks nothing, but a strip whose steps are float rounding at the end of a glide is at rest.
struct AppMovedCase {
    const char* name;
    float stepPerFrame; // pixels the app moves the strip each frame, alternating in sign
    std::vector<int> clicks;
    friend void PrintTo(const AppMovedCase& c, std::ostream* os) { *os << c.name; }
};

class ScrollAppMovedTest : public ::testing::TestWithParam<AppMovedCase> {};

TEST_P(ScrollAppMovedTest, ATapClicksOnlyAStripAtRest) {
    const AppMovedCase& c = GetParam();
    ScrollTestScene scene;
    int frame = 0;
    scene.LateUpdate() = [&] {
        const float sign = (frame++ % 2 == 0) ? 1.0f : -1.0f;
        scene.StripRect().position.x += sign * c.stepPerFrame;
    };
    scene.Idle(3);
    scene.Frame(Press(kCentre));
    scene.Frame(Release(kCentre));
    EXPECT_THAT(scene.clicks, ElementsAreArray(c.clicks));
}

INSTANTIATE_TEST_SUITE_P(Taps, ScrollAppMovedTest,
                         ::testing::Values(AppMovedCase{"Still", 0.0f, {2}},
                                           AppMovedCase{"RoundingAtTheEndOfAGlide", 0.0005f, {2}},
                                           AppMovedCase{"AVisibleStep", 2.0f, {}}),
                         CaseName());

TEST(ScrollTap, ATapLeavesTheStripWhereItWas) {
    ScrollTestScene scene;
    scene.Drag(kCentre, kCentre + Vec2{8.0f, 0.0f}, 2);
    ExpectAt(scene.StripAt(), {0, 0}, "after a tap");
    EXPECT_THAT(scene.clicks, ElementsAreArray({2}));
}

// --- The glide after a fling ---

// Flings the strip left at 5 pixels a frame (300 pixels a second) for ten frames.
void FlingLeft(ScrollTestScene& scene) {
    scene.Drag(kCentre, kCentre + Vec2{-50.0f, 0.0f}, 10);
}

TEST(ScrollGlide, AFlingIsMeasuredThenGlidesSlowingDownUntilItStops) {
    ScrollTestScene scene;
    FlingLeft(scene);
    ASSERT_NEAR(scene.view->velocity.x, -300.0f, 0.01f) << "velocity measured from the drag";
    EXPECT_EQ(scene.view->velocity.y, 0.0f);
    const float released = scene.StripAt().x;
    const float perFrameDecay = std::pow(scene.view->decelerationRate, kSecondsPerFrame);

    int frames = 0;
    while (scene.view->velocity.x != 0.0f && frames < 1000) {
        const float before = scene.StripAt().x;
        const float speed = scene.view->velocity.x;
        scene.Idle();
        ++frames;
        ASSERT_NEAR(scene.StripAt().x - before, speed * kSecondsPerFrame, 1e-3f) << "frame " << frames;
        if (scene.view->velocity.x != 0.0f) {
            ASSERT_NEAR(scene.view->velocity.x, speed * perFrameDecay, 1e-3f) << "frame " << frames;
        } else {
            EXPECT_LT(std::abs(speed * perFrameDecay), ScrollMotion::kStopSpeed) << "stopped too early";
        }
    }
    ASSERT_EQ(scene.view->velocity.x, 0.0f) << "still gliding after " << frames << " frames";
    // The glide covers v dt / (1 - decay) in all, less the sliver left when it stops.
    EXPECT_NEAR(scene.StripAt().x - released, -300.0f * kSecondsPerFrame / (1.0f - perFrameDecay), 1.0f);
    const float stopped = scene.StripAt().x;
    scene.Idle(30);
    EXPECT_EQ(scene.StripAt().x, stopped);
}

TEST(ScrollGlide, WithoutInertiaTheStripStopsAtTheRelease) {
    StripOptions options;
    options.inertia = false;
    ScrollTestScene scene(options);
    FlingLeft(scene);
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
    scene.Idle(10);
    ExpectAt(scene.StripAt(), {-50, 0}, "ten frames after the release");
}

TEST(ScrollGlide, HoldingStillBeforeTheReleaseLeavesNothingToGlideOn) {
    ScrollTestScene scene;
    const Vec2 end = kCentre + Vec2{-50.0f, 0.0f};
    scene.PressAndMove(kCentre, end, 10);
    for (int i = 0; i < 10; ++i) {
        scene.Frame(Hold(end));
    }
    scene.Frame(Release(end));
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
    scene.Idle(10);
    ExpectAt(scene.StripAt(), {-50, 0}, "ten frames after the release");
}

TEST(ScrollGlide, APressStopsAGlide) {
    ScrollTestScene scene;
    FlingLeft(scene);
    scene.Idle(5);
    scene.Frame(Press(kCentre));
    const float pressedAt = scene.StripAt().x;
    scene.Frame(Hold(kCentre));
    scene.Frame(Hold(kCentre));
    EXPECT_EQ(scene.StripAt().x, pressedAt);
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
}

// --- The app reads and writes the velocity every frame ---

TEST(ScrollGlide, TheAppZeroingTheVelocityStopsTheGlide) {
    ScrollTestScene scene;
    FlingLeft(scene);
    scene.Idle(5);
    const float gliding = scene.StripAt().x;
    ASSERT_LT(gliding, -50.0f) << "the glide should have moved the strip on";
    scene.LateUpdate() = [&] { scene.view->velocity = {}; };
    scene.Idle();
    const float stopped = scene.StripAt().x;
    scene.LateUpdate() = nullptr;
    scene.Idle(20);
    EXPECT_EQ(scene.StripAt().x, stopped);
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
}

TEST(ScrollGlide, TheGlideRunsOnTheVelocityTheAppLeft) {
    ScrollTestScene scene;
    scene.Idle();
    int writes = 0;
    scene.LateUpdate() = [&] {
        if (writes++ == 0) {
            scene.view->velocity = {120.0f, 0.0f};
        }
    };
    scene.Idle();
    ASSERT_EQ(scene.StripAt().x, 0.0f);
    scene.Idle();
    EXPECT_NEAR(scene.StripAt().x, 120.0f * kSecondsPerFrame, 1e-4f);
    EXPECT_NEAR(scene.view->velocity.x, 120.0f * std::pow(scene.view->decelerationRate, kSecondsPerFrame),
                1e-3f);
}

// --- Past an end: resistance while dragged, a spring back when let go ---

struct EndCase {
    const char* name;
    float move; // pointer movement along x
    float end;  // the strip's position at the end it is pulled past
    friend void PrintTo(const EndCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"move", c.move}, testing::Field{"end", c.end});
    }
};

class ScrollEndTest : public ::testing::TestWithParam<EndCase> {};

TEST_P(ScrollEndTest, PulledPastAnEndItGivesWayLessThenSpringsBackWithinTheElasticity) {
    const EndCase& c = GetParam();
    ScrollTestScene scene;
    const Vec2 held = kCentre + Vec2{c.move, 0.0f};
    scene.PressAndMove(kCentre, held, 6);
    for (int i = 0; i < 10; ++i) {
        scene.Frame(Hold(held)); // still, so the release carries no speed
    }
    const float past = std::abs(scene.StripAt().x - c.end);
    const float pulledPast = std::abs(c.move) - std::abs(c.end);
    EXPECT_GT(past, 0.0f) << "strip at " << scene.StripAt().x;
    EXPECT_LE(past, pulledPast * 0.5f) << "gives at most half the pull past the end";
    EXPECT_LT(past, 200.0f) << "never a whole view length past the end";

    scene.Frame(Release(held));
    const int allowed = static_cast<int>(std::ceil(scene.view->elasticity / kStep)) + 1;
    int frames = 0;
    float left = past;
    while (scene.StripAt().x != c.end && frames < allowed) {
        scene.Idle();
        ++frames;
        const float now = std::abs(scene.StripAt().x - c.end);
        ASSERT_LT(now, left) << "frame " << frames << ": the spring must close in on the end";
        if (scene.StripAt().x != c.end) {
            EXPECT_GT(scene.view->velocity.x * (c.end - scene.StripAt().x), 0.0f)
                << "frame " << frames << ": the velocity follows the spring, towards the end";
        }
        left = now;
    }
    EXPECT_EQ(scene.StripAt().x, c.end) << "after " << frames << " frames";
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Ends, ScrollEndTest,
                         ::testing::Values(EndCase{"PastTheFirstTile", 600.0f, kRightmost},
                                           EndCase{"PastTheLastTile", -600.0f, kLeftmost}),
                         CaseName());

TEST(ScrollEnd, AFlingIntoAnEndComesToRestExactlyAtIt) {
    ScrollTestScene scene;
    scene.Drag(kCentre, kCentre + Vec2{-300.0f, 0.0f}, 10); // 1800 pixels a second
    float furthest = 0.0f;
    for (int i = 0; i < 300 && (scene.view->velocity.x != 0.0f || scene.StripAt().x != kLeftmost); ++i) {
        scene.Idle();
        furthest = std::min(furthest, scene.StripAt().x);
    }
    EXPECT_EQ(scene.StripAt().x, kLeftmost);
    EXPECT_EQ(scene.view->velocity.x, 0.0f);
    EXPECT_LT(furthest, kLeftmost) << "the glide should have carried it past the end";
    EXPECT_GT(furthest, kLeftmost - 200.0f);
}

TEST(ScrollEnd, AStripShorterThanTheViewStaysInsideIt) {
    StripOptions options;
    options.stripSize = {150.0f, 100.0f};
    ScrollTestScene scene(options);
    scene.StripRect().position = {40.0f, 0.0f}; // its right edge 15 pixels past the view's
    scene.Idle(20);
    ExpectAt(scene.StripAt(), {25, 0}, "sprung back so it lies inside the view");
}

TEST(ScrollEnd, ADestroyedStripIsLetGoAndNeverTouchedAgain) {
    ScrollTestScene scene;
    scene.PressAndMove(kCentre, kCentre + Vec2{-60.0f, 0.0f}, 3);
    scene.strip->Destroy();
    EXPECT_EQ(ScrollDragStage::ContentOf(*scene.view), nullptr) << "destroyed, not yet freed";
    scene.Frame(Hold(kCentre + Vec2{-90.0f, 0.0f}));
    scene.Frame(Release(kCentre + Vec2{-90.0f, 0.0f}));
    EXPECT_EQ(ScrollDragStage::ContentOf(*scene.view), nullptr) << "freed";
    scene.Drag(kCentre, kCentre + Vec2{-60.0f, 0.0f}, 3);
    scene.Idle(3);
}

} // namespace
} // namespace quillory
