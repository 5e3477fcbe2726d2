/*
 * Checks turning and mirroring a picture, and reading a texture out as bytes. Turns and flips
 * return bytes for a picture of the same size, which the tests wrap in a Picture again to compare
 * with drawn rows or single pixels. The texture tests number the pixels by position, so the
 * expected bytes show the order of reading, by rows or by columns.
 */
#include "pixels/PictureTransforms.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Flat;
using pictures::FromRows;
using pictures::Picture;
using pictures::SamePicture;
using pictures::Side;
using pictures::SideOf;

// Random bytes in a picture that is not square would show any rounding, or any mix-up of width and
// height, in the turn by zero.
TEST(RotatePicture, ByZeroDegreesIsAnExactCopy) {
    std::mt19937 random(7);
    Picture picture = Flat(7, 5, {});
    for (auto& b : picture.bytes) {
        b = static_cast<uint8_t>(random());
    }
    EXPECT_EQ(RotatePicture(picture.View(), 0.0f), picture.bytes);
}

// A corner lies 4 pixels from the centre on both axes. Turned back by 39 degrees, one of its
// offsets grows to about 5.6, outside the square, so there is nothing to read. The middle of an
// edge stays inside, with offsets of about 2.5 and 3.1, and remains opaque.
TEST(RotatePicture, TurnsTheCornersOfAnOpaqueSquareTransparent) {
    const Picture square = Flat(9, 9, {0, 0, 0, 255});
    const Picture turned{9, 9, RotatePicture(square.View(), 39.0f)};
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{8, 0}, std::pair{0, 8}, std::pair{8, 8}}) {
        EXPECT_EQ(turned.At(x, y).a, 0) << "corner (" << x << ", " << y << ")\n" << pictures::Draw(turned);
    }
    EXPECT_EQ(turned.At(4, 4).a, 255);
    EXPECT_EQ(turned.At(4, 0).a, 255);
}

TEST(RotatePicture, TakesEachPixelFromItsTurnedOffset) {
    // Worked by hand: at 20 degrees output (3, 0) reads source (trunc 2.26, trunc -0.22) = (2, 0);
    // truncation toward zero keeps both rows next to the centre row on source row 0 and 2.
    // clang-format off
    const Picture picture = FromRows({"__R__",
                                      "__R__",
                                      "BBRGG",
                                      "__R__",
                                      "__R__"});
    // A positive angle turns the picture anticlockwise: the right arm rises. Output (3, 3), one
    // right of the centre and one above it, reads source (trunc 3.28, trunc 2.60) = (3, 2), a G of
    // the middle row.
    const Picture expected = FromRows({"__R__",
                                       "__RGG",
                                       "BBRR_",
                                       "___R_",
                                       "___R_"});
    // clang-format on
    EXPECT_TRUE(SamePicture(Picture{5, 5, RotatePicture(picture.View(), 20.0f)}, expected));
}

// Source and result are drawn side by side, so each case can be checked by eye.
struct FlipCase {
    std::string name;
    FlipAxis axis;
    std::vector<std::string_view> rows; // "source | flipped", top row first
};

void PrintTo(const FlipCase& c, std::ostream* out) {
    *out << c.name;
}

class FlipPictureCases : public ::testing::TestWithParam<FlipCase> {};

TEST_P(FlipPictureCases, MirrorsWholePixels) {
    const FlipCase& c = GetParam();
    const Picture source = FromRows(SideOf(c.rows, Side::Left));
    // The result keeps the width and height of the source on both axes, so a flip of a picture
    // that is not square is not given swapped sides.
    const Picture flipped{source.width, source.height, FlipPicture(source.View(), c.axis)};
    EXPECT_TRUE(SamePicture(flipped, FromRows(SideOf(c.rows, Side::Right))));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Flips, FlipPictureCases, ::testing::Values(
    FlipCase{"LeftRightMovesTheLeftColumnToTheRight", FlipAxis::LeftRight, {"R..# | #..R",
                                                                            "R.G. | .G.R",
                                                                            "R... | ...R"}},
    FlipCase{"UpsideDownMirrorsTheRowsOfASquare", FlipAxis::UpsideDown, {"RR. | #..",
                                                                         "..G | ..G",
                                                                         "#.. | RR."}},
    // Only the pairs that map inside a 4 x 2 picture are copied: none does, it stays transparent.
    FlipCase{"UpsideDownOnAWidePictureStaysInsideIt", FlipAxis::UpsideDown, {"RRGG | ____",
                                                                             "BB## | ____"}}),
    [](const auto& p) { return p.param.name; });
// clang-format on

Texture NumberedTexture(int width, int height, PixelFormat format) {
    Texture texture(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red holds x and green holds y, each divided by 255 so that it is stored as that very
            // byte. Blue and alpha are fixed at 77 and 200, which shows up channels in the wrong
            // order.
            texture.SetPixel(
                x, y,
                {static_cast<float>(x) / 255.0f, static_cast<float>(y) / 255.0f, 77 / 255.0f, 200 / 255.0f});
        }
    }
    return texture;
}

// Pixel (x, y) starts at byte (y * width + x) * 4, so (0, 1) is at byte 12.
TEST(ReadTexture, RowsRunLeftToRightFromTheBottomRow) {
    const Texture texture = NumberedTexture(3, 2, PixelFormat::Rgba8);
    EXPECT_EQ(ReadRows(texture), (std::vector<uint8_t>{0, 0, 77, 200, 1, 0, 77, 200, 2, 0, 77, 200,
                                                       0, 1, 77, 200, 1, 1, 77, 200, 2, 1, 77, 200}));
}

// Pixel (x, y) starts at byte (x * height + y) * 4, so (1, 0) is at byte 8. With 3 x 2 pixels this
// order cannot be mistaken for the one by rows.
TEST(ReadTexture, ColumnsRunBottomToTopFromTheLeftColumn) {
    const Texture texture = NumberedTexture(3, 2, PixelFormat::Rgba8);
    EXPECT_EQ(ReadColumns(texture), (std::vector<uint8_t>{0, 0, 77, 200, 0, 1, 77, 200, 1, 0, 77, 200,
                                                          1, 1, 77, 200, 2, 0, 77, 200, 2, 1, 77, 200}));
}

// The alpha of 200 given to SetPixel has no place in this format, so reading fills in 255.
TEST(ReadTexture, AnRgbPictureReadsOpaque) {
    const Texture texture = NumberedTexture(1, 2, PixelFormat::Rgb8);
    EXPECT_EQ(ReadRows(texture), (std::vector<uint8_t>{0, 0, 77, 255, 0, 1, 77, 255}));
}

// The bytes are written straight into the texture, without SetPixel. Red rises from 0 to 255 while
// alpha falls, so both channels pass through all 256 values, and a conversion that cut off instead
// of rounding would show as a value one too low.
TEST(ReadTexture, EveryByteSurvivesTheFloatRoundTrip) {
    Texture texture(256, 1, PixelFormat::Rgba8);
    for (int x = 0; x < 256; ++x) {
        const auto b = static_cast<uint8_t>(x);
        texture.Bytes()[static_cast<size_t>(x) * 4] = b;
        texture.Bytes()[static_cast<size_t>(x) * 4 + 3] = static_cast<uint8_t>(255 - b);
    }
    const std::span<const uint8_t> bytes = std::as_const(texture).Bytes();
    EXPECT_EQ(ReadRows(texture), std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

} // namespace
} // namespace quillory
