// The window's pointer in drawable pixels: on an ordinary display a point is a pixel, turned over
// so the origin is at the bottom left; on a high-DPI display (a fake scale here, as no display is
// needed) every point covers several pixels and the pointer lands at its centre.
#include "backend/sdl/WindowPixels.h"

#include <gtest/gtest.h>
#include <string>

namespace quillory {
namespace {

struct PixelCase {
    std::string name;
    WindowPixels pixels;
    int x;
    int y;
    Vec2 expected;
};

void PrintTo(const PixelCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowPointer : public ::testing::TestWithParam<PixelCase> {};

TEST_P(WindowPointer, LandsOnTheDrawablePixelUnderIt) {
    const PixelCase& c = GetParam();
    const Vec2 at = c.pixels.ToDrawable(c.x, c.y);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowPointer,
    ::testing::Values(PixelCase{"OrdinaryTopLeft", {1280, 720, 1280, 720}, 0, 0, {0.5f, 719.5f}},
                      PixelCase{"OrdinaryBottomRight", {1280, 720, 1280, 720}, 1279, 719, {1279.5f, 0.5f}},
                      PixelCase{"DoubleDensityTopLeft", {640, 360, 1280, 720}, 0, 0, {1.0f, 719.0f}},
                      PixelCase{"DoubleDensityMiddle", {640, 360, 1280, 720}, 320, 180, {641.0f, 359.0f}},
                      PixelCase{"OneAndAHalf", {800, 480, 1200, 720}, 100, 40, {150.75f, 659.25f}},
                      PixelCase{"UnevenAxes", {100, 100, 200, 300}, 10, 10, {21.0f, 268.5f}}),
    [](const ::testing::TestParamInfo<PixelCase>& c) { return c.param.name; });

} // namespace
} // namespace quillory
