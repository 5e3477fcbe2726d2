// The picture as the board shows it: each outline pixel over its canvas pixel, by its alpha. A
// 2 x 2 canvas of four colours under four kinds of outline pixel, so a swapped channel, a wrong
// pixel or the blend turned around shows.
#include "board/ShownPicture.h"

#include <gtest/gtest.h>

namespace quillory::testing {
namespace {

using Pixels = std::vector<uint8_t>;

TEST(ShownPicture, EachOutlinePixelLiesOverItsCanvasPixelByItsAlpha) {
    // Texture layout: row 0 (the bottom row) first.
    const Pixels canvas{
        230, 40, 40,  255, /**/ 30,  140, 70, 255, // red, green
        40,  80, 200, 255, /**/ 255, 215, 30, 255, // blue, yellow
    };
    const Pixels outline{
        0, 0, 0, 0,   /**/ 0,   0,   0,   255, // clear: the canvas shows; opaque black: only the line
        0, 0, 0, 128, /**/ 255, 255, 255, 51,  // half-clear black: darker blue; a fifth of white
    };
    const Pixels shown{
        230, 40, 40,  255, /**/ 0,   0,   0,  255, //
        20,  40, 100, 255, /**/ 255, 223, 75, 255, //
    };
    EXPECT_EQ(ShownPicture(canvas, outline), shown);
}

TEST(ShownPicture, AClearCanvasPixelTakesTheOutlinesAlpha) {
    const Pixels canvas{255, 255, 255, 0, /**/ 255, 255, 255, 0};
    const Pixels outline{0, 0, 0, 255, /**/ 0, 0, 0, 0};
    EXPECT_EQ(ShownPicture(canvas, outline), (Pixels{0, 0, 0, 255, /**/ 255, 255, 255, 0}));
}

} // namespace
} // namespace quillory::testing
