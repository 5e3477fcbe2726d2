// The painting board through the real program: strokes reach the canvas along their path, the
// first colouring page opens under its outline, and the undo button takes a stroke back. Strokes
// are aimed at canvas pixels through where `locate canvas` says the canvas shows.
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
    const ShownCanvas shown = LocateCanvas(kSize);
    const ProcessResult result =
        RunScriptText(shown.Aimed("open-board E2eSheet -1\nwait 1\ncanvas before.png\n"
                                  "drag @300,376 @600,316 12\ncanvas after.png\n"),
                      kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture before = ReadPicture("before.png");
    const PngPicture after = ReadPicture("after.png");
    ASSERT_EQ(after.width, kWidth);
    ASSERT_EQ(after.height, kHeight);
    EXPECT_EQ(std::count(before.rgba.begin(), before.rgba.end(), 255),
              static_cast<ptrdiff_t>(before.rgba.size()))
        << "a blank sheet is all white";
    // Canvas rows count from the bottom.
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
    // A window whose layout leaves the canvas its own size, so a page pixel is a window pixel.
    const std::string oneToOne = "1401x600";
    const ShownCanvas shown = LocateCanvas(oneToOne);
    ASSERT_EQ(shown.shown.width, page.width);
    ASSERT_EQ(shown.shown.height, page.height);
    // The pictures' rows count from the bottom, `locate` from the top.
    const int left = static_cast<int>(shown.shown.x);
    const int top = 600 - static_cast<int>(shown.shown.y) - page.height;
    const ProcessResult result =
        RunScriptText("open-board E2eBlank -1\nwait 1\nscreenshot blank.png\n"
                      "open-board E2ePage 0\nwait 1\nscreenshot page.png\ncanvas canvas.png\n",
                      oneToOne);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture blank = ReadPicture("blank.png");
    const PngPicture onScreen = ReadPicture("page.png");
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
                EXPECT_LT(PixelAt(onScreen, left + x, top + y)[0], 64)
                    << "outline missing at " << x << "," << y;
                EXPECT_TRUE(IsWhite(blank, left + x, top + y))
                    << "blank sheet not white at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(outline, 100) << "the page should have lines in its middle";
}

TEST_F(Board, UndoButtonTakesTheStrokeBack) {
    const ShownCanvas shown = LocateCanvas(kSize);
    const ProcessResult result = RunScriptText(shown.Aimed("open-board E2eUndo -1\nwait 1\ncanvas start.png\n"
                                                           "drag @300,276 @700,276 10\ncanvas stroke.png\n"
                                                           "click UndoButton\nwait 1\ncanvas undone.png\n"),
                                               kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture start = ReadPicture("start.png");
    EXPECT_NE(ReadPicture("stroke.png").rgba, start.rgba) << "the stroke changed the canvas";
    EXPECT_EQ(ReadPicture("undone.png").rgba, start.rgba) << "undo restores the canvas before the stroke";
}

// The centre of the pixels that differ between two canvases, and how many there are.
struct Changed {
    double x = 0.0;
    double y = 0.0;
    int count = 0;
};

Changed ChangedBetween(const PngPicture& before, const PngPicture& after) {
    Changed changed;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            if (!std::equal(PixelAt(before, x, y), PixelAt(before, x, y) + 4, PixelAt(after, x, y))) {
                changed.x += x;
                changed.y += y;
                ++changed.count;
            }
        }
    }
    if (changed.count > 0) {
        changed.x /= changed.count;
        changed.y /= changed.count;
    }
    return changed;
}

// Turning the screen to portrait and back keeps the picture, lays the board out as if it had been
// opened at each size, and a tap at the centre of the canvas as shown paints at the canvas centre.
TEST_F(Board, AResizeToPortraitAndBackKeepsTheCanvasAndThePointerExact) {
    const ShownCanvas portrait = LocateCanvas("800x1280");
    const ShownCanvas landscape = LocateCanvas(kSize);
    const std::string centreUp = portrait.At(511.5, 287.5);
    const std::string centreDown = landscape.At(511.5, 287.5);
    const ProcessResult result = RunScriptText(
        landscape.Aimed("open-board E2eTurn -1\nwait 1\n"
                        "drag @100,100 @300,150 8\ncanvas landscape.png\n"
                        "resize 800 1280\nlocate canvas\nlocate HomeButton\n"
                        "canvas portrait.png\ntap ") +
            centreUp +
            "\ncanvas tapped.png\nclick ColorButton7\n"
            "resize " +
            kSize.substr(0, 4) + " " + kSize.substr(5) + "\nlocate canvas\ncanvas back.png\ntap " +
            centreDown + "\ncanvas tapped-back.png\n",
        kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture before = ReadPicture("landscape.png");
    EXPECT_EQ(ReadPicture("portrait.png").rgba, before.rgba) << "the canvas is kept across the turn";
    const PngPicture tapped = ReadPicture("tapped.png");
    const Changed up = ChangedBetween(before, tapped);
    EXPECT_GT(up.count, 50) << "the tap painted a dab";
    EXPECT_NEAR(up.x, 511.5, 1.0);
    EXPECT_NEAR(up.y, 287.5, 1.0);
    const PngPicture back = ReadPicture("back.png");
    EXPECT_EQ(back.rgba, tapped.rgba) << "and across the turn back";
    const Changed down = ChangedBetween(back, ReadPicture("tapped-back.png"));
    EXPECT_GT(down.count, 50);
    EXPECT_NEAR(down.x, 511.5, 1.0);
    EXPECT_NEAR(down.y, 287.5, 1.0);

    // Laid out again, the board is where a board opened at that size would be.
    const std::optional<Located> turned = FindLocated(result.out, "canvas");
    ASSERT_TRUE(turned.has_value()) << result.out;
    EXPECT_EQ(turned->x, portrait.shown.x);
    EXPECT_EQ(turned->y, portrait.shown.y);
    EXPECT_EQ(turned->width, portrait.shown.width);
    EXPECT_EQ(turned->height, portrait.shown.height);
    const ProcessResult fresh =
        RunScriptText("open-board E2eFresh -1\nwait 1\nlocate HomeButton\n", "800x1280", "fresh-data");
    ASSERT_EQ(fresh.status, 0) << Printed(fresh);
    const std::optional<Located> home = FindLocated(result.out, "HomeButton");
    const std::optional<Located> freshHome = FindLocated(fresh.out, "HomeButton");
    ASSERT_TRUE(home.has_value() && freshHome.has_value()) << result.out << fresh.out;
    EXPECT_EQ(home->x, freshHome->x);
    EXPECT_EQ(home->y, freshHome->y);
    EXPECT_EQ(home->width, freshHome->width);
}

// The chosen colour and size are marked on their own buttons, whichever control chose them.
struct MarkCase {
    const char* name;
    const char* clicks; // script lines before the marks are looked for
    const char* mark;
    const char* button; // the button the mark should frame
};

void PrintTo(const MarkCase& c, std::ostream* out) {
    *out << c.name;
}

class ChoiceMark : public E2eSession, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(ChoiceMark, FramesTheChosenButton) {
    const MarkCase& c = GetParam();
    const ProcessResult result = RunScriptText(std::string("open-board E2eMarks -1\nwait 1\n") + c.clicks +
                                                   "locate " + c.mark + "\nlocate " + c.button + "\n",
                                               kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const std::optional<Located> mark = FindLocated(result.out, c.mark);
    const std::optional<Located> button = FindLocated(result.out, c.button);
    ASSERT_TRUE(mark && button) << result.out;
    EXPECT_LT(mark->x, button->x);
    EXPECT_LT(mark->y, button->y);
    EXPECT_GT(mark->x + mark->width, button->x + button->width);
    EXPECT_GT(mark->y + mark->height, button->y + button->height);
    EXPECT_LT(mark->width, button->width * 1.5) << "a frame around this button only";
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceMark,
    ::testing::Values(MarkCase{"TheStartingColour", "", "ColorMark", "ColorButton0"},
                      MarkCase{"TheStartingSize", "", "SizeMark", "SizeButton2"},
                      MarkCase{"AColourClicked", "click ColorButton5\n", "ColorMark", "ColorButton5"},
                      MarkCase{"TheEraserPaintsWhite", "click EraserButton\n", "ColorMark", "ColorButton2"},
                      MarkCase{"ASizeClicked", "click SizeButton0\n", "SizeMark", "SizeButton0"},
                      MarkCase{"TheBucket", "click BucketButton\n", "SizeMark", "BucketButton"},
                      MarkCase{"ASizeAfterTheBucket", "click BucketButton\nclick SizeButton3\n", "SizeMark",
                               "SizeButton3"}),
    [](const ::testing::TestParamInfo<MarkCase>& c) { return std::string(c.param.name); });

// A pinch about the centre of the shown canvas from 100 to 300 pixels zooms 3x: a tap 30 screen
// pixels right of the centre lands 30 / (3 x the fitted screen pixels per canvas pixel) canvas
// pixels right of the canvas centre. A pan 90 pixels left moves the picture with the fingers.
TEST_F(Board, APinchZoomsThreeTimesAndAPanMovesThePictureWithTheFingers) {
    const ShownCanvas canvas = LocateCanvas(kSize);
    const double scale = canvas.shown.width / canvas.canvasWidth; // fitted screen pixels per canvas pixel
    const double cx = canvas.shown.x + canvas.shown.width * 0.5;
    const double cy = canvas.shown.y + canvas.shown.height * 0.5;
    std::ostringstream script;
    script << "open-board E2eZoom -1\nwait 1\npinch " << cx << " " << cy << " 100 300 10\n"
           << "tap " << cx + 30 << " " << cy << "\ncanvas zoomed.png\nwait 20\n"
           << "pan " << cx << " " << cy << " " << cx - 90 << " " << cy << " 6\n"
           << "tap " << cx + 30 << " " << cy << "\ncanvas panned.png\n";
    const ProcessResult result = RunScriptText(script.str(), kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const int row = canvas.canvasHeight / 2;
    const double zoomedX = canvas.canvasWidth * 0.5 + 30.0 / (3.0 * scale);
    const PngPicture zoomed = ReadPicture("zoomed.png");
    EXPECT_FALSE(IsWhite(zoomed, static_cast<int>(zoomedX), row))
        << "the tap lands on the zoomed canvas pixel";
    EXPECT_TRUE(IsWhite(zoomed, static_cast<int>(canvas.canvasWidth * 0.5 + 30.0 / scale) + 8, row))
        << "not where it would land unzoomed";
    const PngPicture panned = ReadPicture("panned.png");
    const double pannedX = zoomedX + 90.0 / (3.0 * scale);
    EXPECT_FALSE(IsWhite(panned, static_cast<int>(pannedX), row))
        << "the same screen point shows the canvas 90 / (3 x scale) pixels on";
    EXPECT_TRUE(IsWhite(zoomed, static_cast<int>(pannedX), row)) << "which the first tap left white";
}

} // namespace
} // namespace quillory::e2e
