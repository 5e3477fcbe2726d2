// Two fingers zoom and pan the board; the same ray cast maps every touch onto its canvas pixel at
// any zoom. The screen is 1280 x 720 over the 1024 x 576 sheet: 1.25 screen pixels per canvas
// pixel when fitted, the shown canvas centred on (640, 360).
#include <cmath>
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
constexpr ByteColor kWhitePixel{255, 255, 255, 255};
constexpr float kFitted = 1.25f; // screen pixels per canvas pixel at 1x
constexpr Vec2 kCentre{640.0f, 360.0f};

BoardOptions Widescreen() {
    BoardOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    return options;
}

// The canvas position a press at `screen` lands on.
Vec2 CanvasUnder(BoardHarness& h, Vec2 screen) {
    h.Press(screen.x, screen.y);
    const Vec2 uv = Probe::PixelUV(h.Board());
    h.Release();
    return uv;
}

bool AllWhite(const BoardHarness& h) {
    return h.Count(kWhitePixel) == h.Board().CanvasWidth() * h.Board().CanvasHeight();
}

TEST(Zoom, APinchToThreeTimesMapsATapOntoTheZoomedCanvasPixel) {
    BoardHarness h(Widescreen());
    h.Pinch(kCentre, 100.0f, 300.0f, 10);
    EXPECT_NEAR(h.Board().Zoom(), 3.0f, 1e-4f);
    EXPECT_TRUE(AllWhite(h)) << "a two-finger gesture never paints";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1);
    const Vec2 uv = CanvasUnder(h, {kCentre.x + 30.0f, kCentre.y});
    EXPECT_NEAR(uv.x, 512.0f + 30.0f / (3.0f * kFitted), 1.0f);
    EXPECT_NEAR(uv.y, 288.0f, 1.0f);
    EXPECT_NE(h.Pixel(static_cast<int>(uv.x), static_cast<int>(uv.y)), kWhitePixel) << "the tap paints there";
}

TEST(Zoom, APanMovesTheMappingByItsDistanceOverTheZoom) {
    BoardHarness h(Widescreen());
    h.Pinch(kCentre, 100.0f, 300.0f, 10);
    const Vec2 before = CanvasUnder(h, {kCentre.x + 30.0f, kCentre.y + 20.0f});
    h.TwoFingers(kCentre, 120.0f, {kCentre.x - 60.0f, kCentre.y + 45.0f}, 120.0f, 8);
    const Vec2 after = CanvasUnder(h, {kCentre.x + 30.0f, kCentre.y + 20.0f});
    // The picture follows the fingers, so a fixed screen point now shows the canvas the other way.
    EXPECT_NEAR(after.x - before.x, 60.0f / (3.0f * kFitted), 0.5f);
    EXPECT_NEAR(after.y - before.y, -45.0f / (3.0f * kFitted), 0.5f);
    EXPECT_NEAR(h.Board().Zoom(), 3.0f, 1e-4f) << "the zoom stays when the fingers lift";
}

TEST(Zoom, TheFitButtonReturnsToTheFittedMappingExactly) {
    BoardHarness h(Widescreen());
    const float size = h.MainCamera().orthographicSize;
    const Vec3 position = h.MainCamera().Owner().GetTransform().localPosition;
    h.Pinch({300.0f, 200.0f}, 100.0f, 500.0f, 6);
    ASSERT_GT(h.Board().Zoom(), 1.0f);
    h.Board().OnFitButtonClicked();
    EXPECT_EQ(h.Board().Zoom(), 1.0f);
    EXPECT_EQ(h.MainCamera().orthographicSize, size);
    EXPECT_EQ(h.MainCamera().Owner().GetTransform().localPosition, position);
    const Vec2 uv = CanvasUnder(h, {kCentre.x + 30.0f, kCentre.y});
    EXPECT_EQ(static_cast<int>(uv.x), static_cast<int>((kCentre.x + 30.0f) / kFitted));
}

struct LimitCase {
    const char* name;
    Vec2 centre;
    float fromDistance;
    float toDistance;
    float zoom;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
    *out << c.name;
}

class ZoomLimits : public ::testing::TestWithParam<LimitCase> {};

// Whatever the gesture, the zoom stays within 1x..8x and the canvas covers the whole screen: the
// screen's corners still land on the canvas, inside its edges.
TEST_P(ZoomLimits, StayWithinOneToEightAndKeepTheCanvasUnderTheWholeScreen) {
    BoardHarness h(Widescreen());
    const Camera& camera = h.MainCamera();
    const Vec3 canvasLow = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f}); // the fitted quad's corners
    const Vec3 canvasHigh = camera.ScreenToWorldPoint({1280.0f, 720.0f, 0.0f});
    h.Pinch(GetParam().centre, GetParam().fromDistance, GetParam().toDistance, 5);
    EXPECT_NEAR(h.Board().Zoom(), GetParam().zoom, 1e-4f);
    const Vec3 low = camera.ScreenToWorldPoint({0.0f, 0.0f, 0.0f});
    const Vec3 high = camera.ScreenToWorldPoint({1280.0f, 720.0f, 0.0f});
    EXPECT_GE(low.x, canvasLow.x - 1e-3f);
    EXPECT_GE(low.y, canvasLow.y - 1e-3f);
    EXPECT_LE(high.x, canvasHigh.x + 1e-3f);
    EXPECT_LE(high.y, canvasHigh.y + 1e-3f);
    EXPECT_NEAR(high.x - low.x, (canvasHigh.x - canvasLow.x) / GetParam().zoom, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    Gestures, ZoomLimits,
    ::testing::Values(LimitCase{"pinch_in_at_1x_stays_1x", kCentre, 300.0f, 100.0f, 1.0f},
                      LimitCase{"far_spread_stops_at_8x", kCentre, 20.0f, 1000.0f, 8.0f},
                      LimitCase{"about_a_corner_holds_the_edge", {60.0f, 60.0f}, 100.0f, 200.0f, 2.0f},
                      LimitCase{"about_the_far_corner", {1220.0f, 660.0f}, 100.0f, 400.0f, 4.0f}),
    [](const ::testing::TestParamInfo<LimitCase>& p) { return std::string(p.param.name); });

struct TakeBackCase {
    const char* name;
    int framesToSecondFinger; // after the first finger's press, at 60 Hz
    bool takenBack;
};

void PrintTo(const TakeBackCase& c, std::ostream* out) {
    *out << c.name;
}

class SecondFinger : public ::testing::TestWithParam<TakeBackCase> {};

// The first finger paints a stroke (it drives the primary pointer); the second arrives later.
TEST_P(SecondFinger, Within150MillisecondsTakesTheStrokeBackElseIsIgnored) {
    BoardHarness h(Widescreen());
    h.Tap(200.0f, 200.0f); // an earlier stroke, which stays
    const std::vector<uint8_t> before = h.Canvas();
    const auto first = [](Vec2 at, TouchPhase phase) { return TouchPoint{0, at, phase}; };
    Vec2 at{400.0f, 300.0f};
    h.FrameWith({true, true, false, at}, {first(at, TouchPhase::Down)});
    for (int frame = 1; frame < GetParam().framesToSecondFinger; ++frame) {
        at.x += 6.0f;
        h.FrameWith({false, true, false, at}, {first(at, TouchPhase::Held)});
    }
    ASSERT_NE(h.Canvas(), before) << "the first finger painted, so there is a stroke to take back";
    const Vec2 second{at.x + 200.0f, at.y};
    h.FrameWith({false, true, false, at}, {first(at, TouchPhase::Held), {1, second, TouchPhase::Down}});
    for (int frame = 0; frame < 5; ++frame) {
        at.x -= 10.0f; // spreading the fingers, and a stroke that went on would paint this way too
        h.FrameWith({false, true, false, at}, {first(at, TouchPhase::Held), {1, second, TouchPhase::Held}});
    }
    h.FrameWith({false, false, true, at}, {first(at, TouchPhase::Up), {1, second, TouchPhase::Up}});
    if (GetParam().takenBack) {
        EXPECT_EQ(h.Canvas(), before) << "the canvas is as before the stroke";
        EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2) << "no history step for it";
        EXPECT_GT(h.Board().Zoom(), 1.0f) << "the fingers zoomed";
    } else {
        EXPECT_NE(h.Canvas(), before) << "the stroke went on";
        EXPECT_EQ(Probe::SnapshotCount(h.Board()), 3);
        EXPECT_EQ(h.Board().Zoom(), 1.0f) << "the second finger was ignored";
    }
}

// A browser or a touch screen puts both fingers of a pinch down in one event, so the frame that
// presses the primary pointer already has two: no stroke has begun, and none from before counts.
TEST(BothFingers, LandingOnThePressFrameAfterAnEarlierStrokeZoomAndPaintNothing) {
    BoardHarness h(Widescreen());
    h.Tap(200.0f, 200.0f); // an earlier stroke, which stays
    const std::vector<uint8_t> before = h.Canvas();
    Vec2 a{500.0f, 300.0f};
    Vec2 b{700.0f, 300.0f};
    h.FrameWith({true, true, false, a}, {{0, a, TouchPhase::Down}, {1, b, TouchPhase::Down}});
    for (int frame = 0; frame < 5; ++frame) {
        a.x -= 10.0f;
        b.x += 10.0f;
        h.FrameWith({false, true, false, a}, {{0, a, TouchPhase::Held}, {1, b, TouchPhase::Held}});
    }
    h.FrameWith({false, false, true, a}, {{0, a, TouchPhase::Up}, {1, b, TouchPhase::Up}});
    EXPECT_EQ(h.Canvas(), before) << "the first finger painted";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2) << "no history step for the gesture";
    EXPECT_NEAR(h.Board().Zoom(), 300.0f / 200.0f, 1e-4f) << "the fingers zoomed";
}

// Both fingers land in one frame, as a browser reports two touches that came together: the primary
// pointer goes down in that same frame, so no stroke of it has begun. The gesture zooms; neither an
// earlier stroke's press time nor its start picture is taken for this press.
TEST(SecondFinger, LandingWithThePressAfterAnEarlierStrokeZoomsAndKeepsThatStroke) {
    BoardHarness h(Widescreen());
    h.Tap(200.0f, 200.0f);
    for (int frame = 0; frame < 60; ++frame) {
        h.FrameWith({}, {}); // a second of game time: the earlier press is long past
    }
    const std::vector<uint8_t> before = h.Canvas();
    Vec2 a{540.0f, 360.0f};
    Vec2 b{740.0f, 360.0f};
    h.FrameWith({true, true, false, a}, {{0, a, TouchPhase::Down}, {1, b, TouchPhase::Down}});
    for (int frame = 0; frame < 5; ++frame) {
        a.x -= 20.0f;
        b.x += 20.0f;
        h.FrameWith({false, true, false, a}, {{0, a, TouchPhase::Held}, {1, b, TouchPhase::Held}});
    }
    h.FrameWith({false, false, true, a}, {{0, a, TouchPhase::Up}, {1, b, TouchPhase::Up}});
    EXPECT_EQ(h.Canvas(), before) << "the gesture painted nothing and took nothing back";
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2) << "no history step for the gesture";
    EXPECT_NEAR(h.Board().Zoom(), 400.0f / 200.0f, 1e-3f) << "the fingers zoomed";
}

INSTANTIATE_TEST_SUITE_P(
    Timing, SecondFinger,
    ::testing::Values(TakeBackCase{"same_frame", 1, true}, TakeBackCase{"after_83ms", 5, true},
                      TakeBackCase{"at_150ms", 9, true}, TakeBackCase{"after_167ms", 10, false},
                      TakeBackCase{"after_half_a_second", 30, false}),
    [](const ::testing::TestParamInfo<TakeBackCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace quillory::testing

namespace quillory::testing {
namespace {

// Zoomed in, the canvas is drawn as the texels that show (widened to whole ones), not as the whole
// texture scaled up: at 2x about the centre, the middle half of the canvas on either axis.
TEST(ZoomDrawing, AZoomedCanvasIsDrawnAsTheSourceRectangleThatShows) {
    BoardHarness h(Widescreen());
    const auto canvasItem = [&h]() -> const DrawItem& {
        for (const DrawItem& item : h.GetEngine().LastDrawList().items) {
            if (item.texture == Probe::CanvasTexture(h.Board())) {
                return item;
            }
        }
        ADD_FAILURE() << "no canvas in the frame";
        return h.GetEngine().LastDrawList().items.front();
    };
    const auto uvRange = [](const DrawItem& item) {
        float low = 1.0f;
        float high = 0.0f;
        for (const DrawVertex& v : item.vertices) {
            low = std::min({low, v.uv.x, v.uv.y});
            high = std::max({high, v.uv.x, v.uv.y});
        }
        return std::pair{low, high};
    };
    EXPECT_EQ(uvRange(canvasItem()), (std::pair{0.0f, 1.0f})) << "fitted: the whole texture";
    h.Pinch(kCentre, 100.0f, 200.0f, 4);
    h.Idle();
    const auto [low, high] = uvRange(canvasItem());
    EXPECT_NEAR(low, 0.25f, 2.0f / 576.0f);
    EXPECT_NEAR(high, 0.75f, 2.0f / 576.0f);
    for (const DrawVertex& v : canvasItem().vertices) {
        EXPECT_NEAR(std::fabs(v.position.x - 640.0f), 640.0f, 2.5f)
            << "on the screen's edges, within a texel";
        EXPECT_NEAR(std::fabs(v.position.y - 360.0f), 360.0f, 2.5f);
    }
}

} // namespace
} // namespace quillory::testing
