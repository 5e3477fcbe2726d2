/*
 * Stamps stickers and sprays onto small or blank canvases and checks the resulting pixels. The
 * sticker tests cover where the square lands, how it is pushed in or clipped at the edges, and
 * which alphas are copied. The spray tests script the random draws, so that the choice between
 * blending and copying is known for each painted pixel and the number of draws can be counted. Row
 * 0 is the bottom row throughout, and positions passed to the stamps are the tapped point, not a
 * corner.
 */
#include "pixels/Stamp.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "tests/pixels/ScriptedRandom.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Describe;
using pictures::Flat;
using pictures::FromRows;
using pictures::kLock;
using pictures::Picture;
using pictures::Rgba;
using pictures::SamePicture;
using testing::ScriptedRandom;

constexpr pictures::Rgba kSheet{255, 255, 255, 255};
constexpr int kSheetWidth = 1024;
constexpr int kSheetHeight = 576;

// A tap at (px, py) and the lower left corner of the 40 x 40 square it should cover.
struct PlacementCase {
    std::string name;
    int px;
    int py;
    int left;   // first covered canvas column
    int bottom; // first covered canvas row
};

void PrintTo(const PlacementCase& c, std::ostream* out) {
    *out << c.name;
}

class StickerPlacement : public ::testing::TestWithParam<PlacementCase> {};

// A 40 x 40 opaque sticker (brush size 8) on the blank sheet covers exactly 40 x 40 pixels here.
TEST_P(StickerPlacement, CoversTheSquareThePlacementGives) {
    const PlacementCase& c = GetParam();
    // Every byte is 7, alpha included: not zero, so the sticker is copied, and unlike the white
    // sheet, so a stamped pixel can be told apart.
    const std::vector<uint8_t> sticker(size_t{40} * 40 * 4, 7);
    Picture sheet = Flat(kSheetWidth, kSheetHeight, kSheet);
    DrawStickerStamp(sheet.View(), {sticker, 40, 40}, c.px, c.py);
    int covered = 0;
    int firstWrong = -1;
    for (int y = 0; y < kSheetHeight; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            const bool inside = x >= c.left && x < c.left + 40 && y >= c.bottom && y < c.bottom + 40;
            const bool stamped = sheet.At(x, y) == Rgba{7, 7, 7, 7};
            covered += stamped ? 1 : 0;
            // Only the first mismatch is kept, packed as y * width + x and unpacked again in the
            // failure message, so a misplaced square gives one message instead of hundreds.
            if (inside != stamped && firstWrong < 0) {
                firstWrong = y * kSheetWidth + x;
            }
        }
    }
    EXPECT_EQ(covered, 40 * 40);
    EXPECT_EQ(firstWrong, -1) << "first wrong pixel (" << firstWrong % kSheetWidth << ", "
                              << firstWrong / kSheetWidth << ")";
}

// The corner is the tap less 20, then moved inside. For 1020 that is 1000, whose square would end
// at 1040, so it moves back to 1024 - 40 = 984. A tap at 1003 gives 983 and one at 1004 gives 984,
// the last column that fits. At the bottom the lowest row allowed is 1, not 0.
INSTANTIATE_TEST_SUITE_P(Taps, StickerPlacement,
                         ::testing::Values(PlacementCase{"Centred", 100, 100, 80, 80},
                                           PlacementCase{"PushedInAtTopRight", 1020, 570, 984, 536},
                                           PlacementCase{"KeptOffRowZero", 5, 5, 0, 1},
                                           PlacementCase{"OnRowZero", 500, 0, 480, 1},
                                           PlacementCase{"JustFitsAtTheRight", 1003, 300, 983, 280},
                                           PlacementCase{"TouchesTheRightEdge", 1004, 300, 984, 280}),
                         [](const auto& p) { return p.param.name; });

TEST(Sticker, CopiesPixelsWithAnyAlphaAndSkipsTransparentOnes) {
    Picture canvas = Flat(4, 4, kSheet);
    // Row 0: transparent, then alpha 100; row 1: opaque blue, then alpha 1.
    const std::vector<uint8_t> sticker{10, 20, 30, 0, 40, 50, 60, 100, 0, 0, 255, 255, 9, 9, 9, 1};
    DrawStickerStamp(canvas.View(), {sticker, 2, 2}, 2, 2); // covers x 1..2, y 1..2
    // Alpha 0 leaves the canvas alone even though the sticker pixel carries a colour.
    EXPECT_EQ(Describe(canvas.At(1, 1)), "(255, 255, 255, 255)");
    // Alpha 100 is written as it stands, with no mixing with the white below.
    EXPECT_EQ(Describe(canvas.At(2, 1)), "(40, 50, 60, 100)");
    EXPECT_EQ(Describe(canvas.At(1, 2)), "(0, 0, 255, 255)");
    EXPECT_EQ(Describe(canvas.At(2, 2)), "(9, 9, 9, 1)");
}

// A stamp pixel (c, r) holding (10c, 10r, 99, 255), to see where each one lands.
std::vector<uint8_t> NumberedStamp(int size) {
    std::vector<uint8_t> bytes;
    for (int r = 0; r < size; ++r) {
        for (int c = 0; c < size; ++c) {
            // 10 * c fits a byte up to a size of 26; the size 6 used here reaches 50.
            bytes.insert(bytes.end(), {static_cast<uint8_t>(10 * c), static_cast<uint8_t>(10 * r), 99, 255});
        }
    }
    return bytes;
}

struct OversizeCase {
    std::string name;
    int px;
    int py;
    int left; // canvas column of stamp column 0 (negative: clipped)
    int bottom;
};

void PrintTo(const OversizeCase& c, std::ostream* out) {
    *out << c.name;
}

class OversizeStamp : public ::testing::TestWithParam<OversizeCase> {};

// A 6 x 6 stamp on a 4 x 4 canvas inside a larger buffer: nothing outside the canvas changes.
TEST_P(OversizeStamp, IsClippedToTheCanvas) {
    const OversizeCase& c = GetParam();
    constexpr size_t kGuard = 64;
    // The canvas starts with the same 0xAB as the guards on both sides, so a canvas pixel the
    // stamp misses reads 171 in every channel.
    std::vector<uint8_t> buffer(kGuard + size_t{4} * 4 * 4 + kGuard, 0xAB);
    const PictureView canvas{std::span<uint8_t>(buffer).subspan(kGuard, size_t{4} * 4 * 4), 4, 4};
    const std::vector<uint8_t> stamp = NumberedStamp(6);
    DrawStickerStamp(canvas, {stamp, 6, 6}, c.px, c.py);
    for (size_t i = 0; i < kGuard; ++i) {
        ASSERT_EQ(buffer[i], 0xAB) << "written before the canvas at " << i;
        ASSERT_EQ(buffer[buffer.size() - 1 - i], 0xAB) << "written after the canvas";
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            const int column = x - c.left;
            const int row = y - c.bottom;
            const uint8_t* pixel = canvas.Pixel(canvas.Index(x, y));
            const std::string got = Describe({pixel[0], pixel[1], pixel[2], pixel[3]});
            // Only rows below the stamp stay unpainted; in both cases the stamp spans all four
            // columns.
            const std::string want =
                row < 0
                    ? "(171, 171, 171, 171)"
                    : Describe({static_cast<uint8_t>(10 * column), static_cast<uint8_t>(10 * row), 99, 255});
            EXPECT_EQ(got, want) << "canvas pixel (" << x << ", " << y << ")";
        }
    }
}

// First case: 2 - 3 = -1 moves up to column 0 and row 1, and stays there although the stamp then
// runs past the far edges. Second case: 10 - 3 = 7 is pulled back to 4 - 6 = -2 and stays
// negative, so canvas pixel (0, 0) shows stamp pixel (2, 2).
INSTANTIATE_TEST_SUITE_P(Stamps, OversizeStamp,
                         ::testing::Values(OversizeCase{"PushedToTheLeftAndOffRowZero", 2, 2, 0, 1},
                                           OversizeCase{"PushedBackFromTheRightAndTop", 10, 10, -2, -2}),
                         [](const auto& p) { return p.param.name; });

TEST(Spray, PaintsInsideTheLockOnlyWithOneDrawPerPaintedPixel) {
    Picture canvas = Flat(5, 5, kSheet);
    // clang-format off
    Picture lock = FromRows({"11111",
                             "11111",
                             "11...",
                             "11...",
                             "11111"}, kLock);
    // clang-format on
    std::vector<uint8_t> shape(size_t{3} * 3 * 4, 255);
    shape[(1 * 3 + 1) * 4 + 3] = 0; // a transparent centre does not paint, nor draw
    // Draws alternate between 1, which blends, and 0, which copies, so a skipped pixel that used
    // up a draw would swap the results of those after it.
    ScriptedRandom random({1, 0});
    const ByteColor paint{0, 0, 200, 128};
    DrawSprayStamp(canvas.View(), AreaLock{lock.bytes}, {shape, 3, 3}, 2, 2, paint,
                   random); // x 1..3, y 1..3
    // Painted in stamp order: (1, 1) blend, (1, 2) copy, (1, 3) blend, (2, 3) copy, (3, 3) blend.
    EXPECT_EQ(random.requests.size(), 5u);
    // Red and green: 255 - 255 * 128 / 2550 = 242.2. Blue: 255 - 55 * 128 / 2550 = 252.2.
    const std::string blended = "(242, 242, 252, 255)"; // alpha 128: a share of 128/2550, alpha kept
    const std::string copied = "(0, 0, 200, 255)";      // the paint colour made opaque
    EXPECT_EQ(Describe(canvas.At(1, 1)), blended);
    // Inside the stamp's square but outside the lock, so it stays white.
    EXPECT_EQ(Describe(canvas.At(2, 1)), "(255, 255, 255, 255)");
    EXPECT_EQ(Describe(canvas.At(1, 2)), copied);
    EXPECT_EQ(Describe(canvas.At(2, 2)), "(255, 255, 255, 255)");
    EXPECT_EQ(Describe(canvas.At(1, 3)), blended);
    EXPECT_EQ(Describe(canvas.At(2, 3)), copied);
    EXPECT_EQ(Describe(canvas.At(3, 3)), blended);
}

// The draws of a wide row are asked for a run at a time: past a run's end they go on in order.
TEST(Spray, AWideRowTakesItsDrawsInOrderAcrossRuns) {
    constexpr int kWidth = 600;
    Picture canvas = Flat(kWidth, 4, kSheet);
    const std::vector<uint8_t> shape(size_t{kWidth} * 4, 255); // one opaque row
    // One blend in every three draws: a draw lost or repeated between runs shifts the pattern, and
    // the columns checked below show it.
    ScriptedRandom random({1, 0, 0});
    // The empty lock keeps no pixel out, and the stamp's left edge is 300 - 300 = 0, so the draw
    // number equals the column.
    DrawSprayStamp(canvas.View(), {}, {shape, kWidth, 1}, kWidth / 2, 2, {0, 0, 200, 255}, random);
    EXPECT_EQ(random.requests.size(), size_t{kWidth});
    const std::string blended = Describe(canvas.At(0, 1)); // draw 0 of the cycle is 1
    const std::string copied = "(0, 0, 200, 255)";
    EXPECT_NE(blended, copied);
    // The columns lie at both ends and on either side of 256 and 512. 255 and 513 are multiples of
    // 3 and must be blended; the others must be copied.
    for (const int x : {1, 254, 255, 256, 257, 511, 512, 513, 599}) {
        EXPECT_EQ(Describe(canvas.At(x, 1)), x % 3 == 0 ? blended : copied) << "x " << x;
    }
}

TEST(Stamp, WithNoRowsStampsNothing) {
    Picture canvas = Flat(4, 4, kSheet);
    const Picture before = canvas;
    ScriptedRandom random({1});
    DrawStickerStamp(canvas.View(), {{}, 0, 0}, 2, 2);
    // A width of 3 with no rows: the pixel data is empty, so nothing may be read from it and no
    // draw made.
    DrawSprayStamp(canvas.View(), {}, {{}, 3, 0}, 2, 2, {0, 0, 0, 255}, random);
    EXPECT_TRUE(SamePicture(canvas, before));
    EXPECT_TRUE(random.requests.empty());
}

} // namespace
} // namespace quillory
