// The painting board through the real program: strokes reach the canvas along their path, the
// first colouring page opens under its outline, and the undo button takes a stroke back. The
// screen is 1024x576, the canvas size, so a script position (x, y) is canvas pixel (x, 576 - y).
#include <cmath>
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
const std::string kSize = "1024x576";

const uint8_t* PixelAt(const PngPicture& picture, int x, int y) {
    return &picture
                .rgba[(static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)) *
                      4];
}

bool IsWhite(const PngPicture& picture, int x, int y) {
    const uint8_t* p = PixelAt(picture, x, y);
    return p[0] == 255 && p[1] == 255 && p[2] == 255;
}

// Distance of (x, y) from the segment (ax, ay)-(bx, by), all in canvas pixels.
double DistanceToSegment(double x, double y, double ax, double ay, double bx, double by) {
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
}

using Board = E2eSession;

TEST_F(Board, DragOnABlankSheetPaintsAlongItsPath) {
    const ProcessResult result = RunScriptText("open-board E2eSheet -1\nwait 1\ncanvas before.png\n"
                                               "drag 300 200 600 260 12\ncanvas after.png\n",
                                               kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture before = ReadPicture("before.png");
    const PngPicture after = ReadPicture("after.png");
    ASSERT_EQ(after.width, kWidth);
    ASSERT_EQ(after.height, kHeight);
    EXPECT_EQ(std::count(before.rgba.begin(), before.rgba.end(), 255),
              static_cast<ptrdiff_t>(before.rgba.size()))
        << "a blank sheet is all white";
    // Canvas rows count from the bottom: script y 200 and 260 are rows 376 and 316.
    for (int step = 0; step <= 10; ++step) {
        const int x = 300 + step * 30;
        const int y = 376 - step * 6;
        EXPECT_FALSE(IsWhite(after, x, y)) << "unpainted on the path at " << x << "," << y;
    }
    int painted = 0;
    double farthest = 0.0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!IsWhite(after, x, y)) {
                ++painted;
                farthest = std::max(farthest, DistanceToSegment(x, y, 300, 376, 600, 316));
            }
        }
    }
    EXPECT_GT(painted, 300 * 8) << "a line of dabs, not a few dots";
    EXPECT_LT(farthest, 30.0) << "paint far from the path";
}

TEST_F(Board, OpenBoardWithIndexZeroShowsTheFirstPageOverAWhiteCanvas) {
    PngPicture page;
    ASSERT_TRUE(ReadPng(std::string(QUILLORY_ASSETS_FOR_TESTS) + "/pages/page00.png", page));
    const ProcessResult result =
        RunScriptText("open-board E2eBlank -1\nwait 1\nscreenshot blank.png\n"
                      "open-board E2ePage 0\nwait 1\nscreenshot page.png\ncanvas canvas.png\n",
                      kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture blank = ReadPicture("blank.png");
    const PngPicture shown = ReadPicture("page.png");
    const PngPicture canvas = ReadPicture("canvas.png");
    EXPECT_EQ(canvas.width, page.width);
    EXPECT_EQ(canvas.height, page.height);
    EXPECT_EQ(std::count(canvas.rgba.begin(), canvas.rgba.end(), 255),
              static_cast<ptrdiff_t>(canvas.rgba.size()))
        << "the outline is shown over the canvas, never painted into it";
    // Every outline pixel in the middle of the page is dark on screen and white on a blank sheet.
    int outline = 0;
    for (int y = 150; y < 450; y += 3) {
        for (int x = 300; x < 700; x += 3) {
            if (PixelAt(page, x, y)[3] == 255) {
                ++outline;
                EXPECT_LT(PixelAt(shown, x, y)[0], 64) << "outline missing at " << x << "," << y;
                EXPECT_TRUE(IsWhite(blank, x, y)) << "blank sheet not white at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(outline, 100) << "the page should have lines in its middle";
}

TEST_F(Board, UndoButtonTakesTheStrokeBack) {
    const ProcessResult result = RunScriptText("open-board E2eUndo -1\nwait 1\ncanvas start.png\n"
                                               "drag 300 300 700 300 10\ncanvas stroke.png\n"
                                               "click UndoButton\nwait 1\ncanvas undone.png\n",
                                               kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture start = ReadPicture("start.png");
    EXPECT_NE(ReadPicture("stroke.png").rgba, start.rgba) << "the stroke changed the canvas";
    EXPECT_EQ(ReadPicture("undone.png").rgba, start.rgba) << "undo restores the canvas before the stroke";
}

// Script y 288 is canvas row 288 here, and the fitted board shows one canvas pixel per screen pixel.
TEST_F(Board, APinchZoomsThreeTimesAndAPanMovesThePictureWithTheFingers) {
    const ProcessResult result = RunScriptText("open-board E2eZoom -1\nwait 1\npinch 512 288 100 300 10\n"
                                               "tap 542 288\ncanvas zoomed.png\nwait 20\n"
                                               "pan 512 288 422 288 6\ntap 542 288\ncanvas panned.png\n",
                                               kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture zoomed = ReadPicture("zoomed.png");
    // 30 screen pixels right of the centre at 3x: 10 canvas pixels right of it.
    EXPECT_FALSE(IsWhite(zoomed, 522, 288)) << "the tap lands on the zoomed canvas pixel";
    EXPECT_TRUE(IsWhite(zoomed, 542, 288)) << "not where it would land unzoomed";
    const PngPicture panned = ReadPicture("panned.png");
    // The picture moved 90 screen pixels left with the fingers: 30 canvas pixels at 3x.
    EXPECT_FALSE(IsWhite(panned, 552, 288)) << "the same screen point shows the canvas 30 pixels on";
}

} // namespace
} // namespace quillory::e2e
