// The stroke loop through the real engine: dabs, lines, the UI gate, leaving the board, edges,
// the magic colour timing and the area lock on a colouring page.
#include <algorithm>
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
constexpr ByteColor kWhitePixel{255, 255, 255, 255};
constexpr ByteColor kRed{255, 0, 0, 255};

int CountNonWhite(const BoardHarness& h) {
    return h.Board().CanvasWidth() * h.Board().CanvasHeight() - h.Count(kWhitePixel);
}

TEST(StrokeLoop, TapWithPencilDabsOnceAndRecordsOneSnapshot) {
    BoardHarness h;
    h.Tap(200.5f, 300.5f);
    EXPECT_EQ(CountNonWhite(h), 193) << "one dab of radius 8";
    EXPECT_EQ(h.Pixel(200, 300), kRed);
    EXPECT_EQ(h.Pixel(207, 300), kRed);
    EXPECT_EQ(h.Pixel(208, 300), kWhitePixel);
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
    EXPECT_EQ(Probe::Snapshot(h.Board(), 1), h.Canvas());
}

struct MoveCase {
    const char* name;
    float distance; // canvas pixels moved in one held frame
    bool line;      // whether a line of dabs joins the two positions
};

// Named cases print their name, not their bytes.
void PrintTo(const MoveCase& c, std::ostream* out) {
    *out << c.name;
}

class StrokeMove : public ::testing::TestWithParam<MoveCase> {};

TEST_P(StrokeMove, ALineJoinsOnlyMovesLongerThanTheBrushSize) {
    BoardHarness h;
    Probe::SetBrushSize(h.Board(), 2); // a 3 x 3 dab, so the gap between two dabs shows
    h.Press(100.5f, 100.5f);
    h.Move(100.5f + GetParam().distance, 100.5f);
    h.Release();
    // Halfway between the two dabs only a line can have painted.
    const int middle = 100 + static_cast<int>(GetParam().distance / 2);
    EXPECT_EQ(h.Pixel(middle, 100) != kWhitePixel, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(Moves, StrokeMove,
                         ::testing::Values(MoveCase{"just_longer", 6.5f, true}, MoveCase{"far", 40.0f, true}),
                         [](const ::testing::TestParamInfo<MoveCase>& p) {
                             return std::string(p.param.name);
                         });

TEST(StrokeLoop, BrushSize8MoveOf8DrawsNoLineAnd8Point5Does) {
    // The marker blends once per dab, so the number of dabs that covered a pixel shows in its green
    // channel (red over white: 255, 229, 206, 185, ...). Pixel (104, 100) is covered by the press
    // dab and the current dab; a line adds its own dabs at x = 104 and 109.
    for (const auto& [moveTo, expectLine] : {std::pair{108.5f, false}, std::pair{109.0f, true}}) {
        BoardHarness h;
        Probe::SetTool(h.Board(), Probe::DrawMode::Marker);
        h.Press(100.5f, 100.5f);
        h.Move(moveTo, 100.5f);
        if (expectLine) {
            EXPECT_LT(h.Pixel(104, 100).g, 206) << "a move of 8.5 canvas pixels draws a line";
        } else {
            EXPECT_EQ(h.Pixel(104, 100).g, 206) << "a move of exactly 8 draws no line";
        }
        h.Release();
    }
}

TEST(StrokeLoop, PressOnAButtonPaintsNothingAndRecordsNothing) {
    BoardHarness h;
    // The blocker sits in the top-left corner, 40 x 40 pixels.
    h.Press(20.0f, 556.0f);
    h.Move(21.0f, 555.0f);
    h.Release();
    h.Idle(2);
    EXPECT_EQ(CountNonWhite(h), 0);
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1);
}

TEST(StrokeLoop, DragOntoAButtonKeepsThePaintButRecordsNoSnapshot) {
    BoardHarness h;
    h.Press(100.5f, 500.5f);
    h.Move(20.0f, 556.0f); // onto the blocker, released there
    h.Release();
    EXPECT_GT(CountNonWhite(h), 0);
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 1);
    // The next stroke's snapshot holds both strokes.
    h.Tap(600.5f, 300.5f);
    EXPECT_EQ(Probe::SnapshotCount(h.Board()), 2);
    h.Board().OnUndoButtonClicked();
    EXPECT_EQ(CountNonWhite(h), 0) << "one undo removes both strokes";
}

TEST(StrokeLoop, HitsOnTheRightAndTopEdgeStayInsideTheCanvas) {
    BoardHarness h;
    h.Tap(1024.0f, 576.0f); // u = v = 1: one past the last pixel
    EXPECT_EQ(h.Pixel(1023, 575), kRed) << "the dab is clipped, its inner part painted";
    BoardHarness fresh;
    Probe::SetBucket(fresh.Board(), true);
    fresh.Tap(1024.0f, 576.0f); // a fill seeded there is moved onto the last column and row
    EXPECT_EQ(CountNonWhite(fresh), 1024 * 576);
}

TEST(StrokeLoop, EveryScreenPixelMapsToItsCanvasPixelExactly) {
    // 1280 x 720 over a 1024 x 576 canvas: screen pixel x lies on canvas pixel floor(x * 0.8).
    BoardOptions options;
    options.screenWidth = 1280;
    options.screenHeight = 720;
    BoardHarness h(options);
    // The path keeps clear of the harness's corner buttons.
    const auto y = [](int x) { return 100 + x % 520; };
    h.Press(0.0f, 100.0f);
    for (int x = 0; x < 1280; ++x) {
        h.Move(static_cast<float>(x), static_cast<float>(y(x)));
        const Vec2 uv = Probe::PixelUV(h.Board());
        ASSERT_EQ(static_cast<int>(uv.x), x * 1024 / 1280) << "screen x " << x;
        ASSERT_EQ(static_cast<int>(uv.y), y(x) * 576 / 720) << "screen y " << y(x);
    }
    h.Release();
}

TEST(StrokeLoop, MagicColourChangesEveryThirdFrameAtFramesOf40Milliseconds) {
    BoardHarness h(BoardOptions::FrameSeconds(0.04));
    std::vector<int> changeFrames;
    float last = Probe::MagicChangeTime(h.Board());
    for (int frame = 1; frame <= 12; ++frame) {
        h.Idle();
        const float now = Probe::MagicChangeTime(h.Board());
        if (now != last) {
            changeFrames.push_back(frame);
            EXPECT_NEAR(now - last, 0.12f, 1e-4f) << "frame " << frame;
            last = now;
        }
    }
    // The harness ran one frame already (at 0.04 s), so the changes fall on its frames 3, 6, 9 and 12.
    EXPECT_EQ(changeFrames, (std::vector<int>{2, 5, 8, 11}));
}

// A 12 x 8 outline with a vertical line at x = 5 and 6: two shapes, left and right.
std::vector<std::string> TwoShapes() {
    return std::vector<std::string>(8, ".....##.....");
}

TEST(AreaLock, AStrokeStaysInTheShapeWhereItBegan) {
    BoardHarness h(BoardOptions::Outline(OutlineFromRows(TwoShapes())));
    Probe::SetBrushSize(h.Board(), 3);
    h.Stroke(2.5f, 4.5f, 10.5f, 4.5f, 4); // from the left shape across the line into the right
    for (int y = 0; y < 8; ++y) {
        for (int x = 5; x < 12; ++x) {
            EXPECT_EQ(h.Pixel(x, y), kWhitePixel) << "painted outside the shape at " << x << "," << y;
        }
    }
    EXPECT_EQ(h.Pixel(2, 4), kRed);
    EXPECT_EQ(h.Pixel(4, 4), kRed);
}

TEST(AreaLock, APressOnTheLinePaintsOnlyTheLine) {
    BoardHarness h(BoardOptions::Outline(OutlineFromRows(TwoShapes())));
    Probe::SetBrushSize(h.Board(), 4);
    h.Tap(5.5f, 4.5f);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool onLine = x == 5 || x == 6;
            if (!onLine) {
                EXPECT_EQ(h.Pixel(x, y), kWhitePixel) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(h.Pixel(5, 4), kRed);
    EXPECT_EQ(h.Pixel(6, 2), kRed);
}

TEST(AreaLock, BlankSheetPaintsFreelyWithoutALockMask) {
    BoardHarness h;
    h.Stroke(100.5f, 100.5f, 300.5f, 100.5f, 10);
    EXPECT_TRUE(Probe::LockMask(h.Board()).empty());
    EXPECT_EQ(h.Pixel(200, 100), kRed);
}

} // namespace
} // namespace quillory::testing
