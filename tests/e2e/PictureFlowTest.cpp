// A whole colouring session through the real program, driven only by named buttons and touches:
// bucket fills, a stroke across the page's lines, a sticker, spray and every other tool, undo and
// redo, home; then a second run on the same data folder reopens the picture and finds the same
// canvas. Touches are aimed at canvas pixels (rows counted from the bottom) through where
// `locate canvas` says the 1024 x 576 page shows in the 1280 x 720 window.
#include <gtest/gtest.h>
#include <iterator>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

struct Rgba {
    uint8_t r, g, b, a;
    friend bool operator==(Rgba, Rgba) = default;
};

Rgba CanvasAt(const PngPicture& canvas, int x, int y) {
    const uint8_t* p = &canvas.rgba[(static_cast<size_t>(y) * 1024 + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba kOrange{255, 140, 20, 255}; // palette colour 1
constexpr Rgba kBlack{30, 30, 30, 255};    // palette colour 11
constexpr Rgba kWhite{255, 255, 255, 255};

using PictureFlow = E2eSession;

TEST_F(PictureFlow, AColouredPageSurvivesHomeAndARestart) {
    const std::string session = LocateCanvas("1280x720").Aimed(R"(open-board ColoringList0 0
wait 2
# Bucket fills: the cat's head orange.
click BucketButton
click ColorButton1
tap @424,367
# A black pencil stroke that starts on the background and crosses the head: the head stays orange.
click SizeButton1
click ColorButton11
drag @240,335 @480,335 20
# A sticker, spray, marker, magic, pattern and the eraser.
click StickerButton
click StickerChoice0
tap @800,415
canvas sticker.png
click SprayButton
drag @160,127 @256,95 10
canvas spray.png
click MarkerButton
drag @688,127 @768,111 10
canvas marker.png
click MagicButton
drag @608,455 @720,455 10
canvas magic.png
click PatternButton
click PatternChoice1
drag @120,455 @200,431 10
canvas pattern.png
click EraserButton
drag @704,123 @720,115 5
canvas painted.png
click UndoButton
canvas undone.png
click RedoButton
canvas redone.png
click HomeButton
wait 2
)");
    ProcessResult result = RunScriptText(session, "1280x720");
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture painted = ReadPicture("painted.png");
    const PngPicture undone = ReadPicture("undone.png");
    const PngPicture redone = ReadPicture("redone.png");
    ASSERT_EQ(painted.width, 1024);
    ASSERT_EQ(painted.height, 576);
    EXPECT_EQ(CanvasAt(painted, 424, 367), kOrange) << "the bucket filled the head";
    EXPECT_EQ(CanvasAt(painted, 256, 335), kBlack) << "the stroke painted where it began";
    EXPECT_EQ(CanvasAt(painted, 400, 335), kOrange) << "the stroke stopped at the head's outline";
    EXPECT_NE(CanvasAt(painted, 800, 415), kWhite) << "the sticker";
    // Each brush's stroke changed the canvas: the restart below compares every one of them.
    const char* const brushes[] = {"sticker", "spray", "marker", "magic", "pattern"};
    for (size_t i = 1; i < std::size(brushes); ++i) {
        const std::string before = brushes[i - 1];
        const std::string after = brushes[i];
        EXPECT_NE(ReadPicture(after + ".png").rgba, ReadPicture(before + ".png").rgba)
            << "the " << after << " stroke left the canvas as it was";
    }
    EXPECT_NE(painted.rgba, undone.rgba) << "undo takes the eraser stroke back";
    EXPECT_EQ(painted.rgba, redone.rgba) << "redo brings it again";

    const ProcessResult reopened =
        RunScriptText("open-board ColoringList0 0\nwait 1\ncanvas reopened.png\n", "1280x720");
    ASSERT_EQ(reopened.status, 0) << Printed(reopened);
    EXPECT_EQ(ReadPicture("reopened.png").rgba, painted.rgba) << "home stored the picture";

    const ProcessResult other =
        RunScriptText("open-board ColoringList1 1\nwait 1\ncanvas other.png\n", "1280x720");
    ASSERT_EQ(other.status, 0) << Printed(other);
    const PngPicture fresh = ReadPicture("other.png");
    EXPECT_EQ(std::count(fresh.rgba.begin(), fresh.rgba.end(), 255),
              static_cast<ptrdiff_t>(fresh.rgba.size()))
        << "another page starts white";
}

} // namespace
} // namespace quillory::e2e
