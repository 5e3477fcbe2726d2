// Stickers and spray through the real board: the stamp's size follows the brush, the placement
// centres it on the touch, the spray keeps to the lock mask while stickers cross outline lines.
#include <gtest/gtest.h>

#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

using Probe = ColoringBookManagerProbe;
constexpr ByteColor kWhitePixel{255, 255, 255, 255};

struct Box {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    int count = 0;
};

Box Painted(const BoardHarness& h) {
    Box box;
    for (int y = 0; y < h.Board().CanvasHeight(); ++y) {
        for (int x = 0; x < h.Board().CanvasWidth(); ++x) {
            if (h.Pixel(x, y) != kWhitePixel) {
                box = {std::min(box.minX, x), std::min(box.minY, y), std::max(box.maxX, x),
                       std::max(box.maxY, y), box.count + 1};
            }
        }
    }
    return box;
}

TEST(Stamps, A40PixelStickerCoversTheSquareAroundTheTap) {
    BoardHarness h;
    h.Board().OnStickerButtonClicked();
    h.Board().OnChangeBrushSizeButtonClicked(2); // size 8: a 40 x 40 stamp, half width 20
    h.Tap(100.5f, 100.5f);
    const Box box = Painted(h);
    EXPECT_EQ(box.minX, 80);
    EXPECT_EQ(box.maxX, 119);
    EXPECT_EQ(box.minY, 80);
    EXPECT_EQ(box.maxY, 119);
    EXPECT_EQ(box.count, 1600);
}

TEST(Stamps, ASprayPressStampsOnce16PixelsWideInThePaintColour) {
    BoardHarness h;
    h.Board().OnSprayButtonClicked();
    h.Board().OnChangeBrushSizeButtonClicked(2); // size 8: a 16 x 16 spray stamp
    h.Press(300.5f, 300.5f);
    const Box box = Painted(h);
    EXPECT_GE(box.minX, 292);
    EXPECT_LE(box.maxX, 307);
    EXPECT_GE(box.minY, 292);
    EXPECT_LE(box.maxY, 307);
    const int exact = h.Count({255, 0, 0, 255});
    EXPECT_GT(exact, box.count / 4) << "about half the stamp takes the colour outright";
    EXPECT_LT(exact, box.count) << "the rest is blended a tenth of the way";
    h.Move(302.5f, 300.5f); // 2 screen pixels: below the spacing of 16 / 3, no new stamp
    EXPECT_EQ(Painted(h).count, box.count);
    h.Move(320.5f, 300.5f);
    EXPECT_GT(Painted(h).count, box.count);
    h.Release();
}

// A 40 x 20 outline with a vertical line at x = 20 and 21.
std::vector<std::string> Split() {
    return std::vector<std::string>(20, std::string(20, '.') + "##" + std::string(18, '.'));
}

TEST(Stamps, SprayKeepsToTheShapeAStickerCrossesTheLine) {
    BoardHarness spray(BoardOptions::Outline(OutlineFromRows(Split())));
    spray.Board().OnSprayButtonClicked();
    spray.Board().OnChangeBrushSizeButtonClicked(2);
    spray.Tap(17.5f, 10.5f);
    int sprayed = 0;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            sprayed += spray.Pixel(x, y) == kWhitePixel ? 0 : 1;
        }
        for (int x = 20; x < 40; ++x) {
            ASSERT_EQ(spray.Pixel(x, y), kWhitePixel) << "spray crossed the line at " << x << "," << y;
        }
    }
    EXPECT_GT(sprayed, 0) << "the spray painted its own shape";
    BoardHarness sticker(BoardOptions::Outline(OutlineFromRows(Split())));
    sticker.Board().OnStickerButtonClicked();
    sticker.Board().OnChangeBrushSizeButtonClicked(0); // size 2: a 10 x 10 stamp
    sticker.Tap(17.5f, 10.5f);
    EXPECT_NE(sticker.Pixel(21, 10), kWhitePixel) << "a sticker is stamped across the line";
    EXPECT_NE(sticker.Pixel(13, 10), kWhitePixel);
}

} // namespace
} // namespace quillory::testing
