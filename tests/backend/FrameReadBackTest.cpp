// Reading the drawn frame back: SDL's XRGB8888 rows, top first, become the engine's RGBA rows,
// bottom first, opaque, in one pass. Random pictures of ragged widths catch a swapped channel, a
// lost row or a wrong tail of the wide loop; padded rows catch a pitch taken for the width.
#include "backend/sdl/FrameReadBack.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "tests/backend/DrawTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace backendtest;

pictures::Picture RandomOpaque(int width, int height, uint32_t seed) {
    pictures::Picture picture = pictures::Flat(width, height, {});
    std::mt19937 random(seed);
    for (size_t i = 0; i < picture.bytes.size(); ++i) {
        picture.bytes[i] = i % 4 == 3 ? uint8_t{255} : static_cast<uint8_t>(random());
    }
    return picture;
}

struct FrameSize {
    const char* name;
    int width;
    int height;
};

void PrintTo(const FrameSize& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"width", c.width}, testing::Field{"height", c.height});
}

class ReadBackSizes : public ::testing::TestWithParam<FrameSize> {};

TEST_P(ReadBackSizes, TheFrameComesBackAsTheOpaquePictureDrawnOverItWhole) {
    const FrameSize& c = GetParam();
    const pictures::Picture picture = RandomOpaque(c.width, c.height, uint32_t(c.width + 7 * c.height));
    const pictures::Picture frame =
        DrawOnce(ListOf(c.width, c.height, kBlack,
                        {RectItem({0, 0, float(c.width), float(c.height)}, pictures::TextureOf(picture))}));
    EXPECT_TRUE(pictures::SamePicture(frame, picture));
}

INSTANTIATE_TEST_SUITE_P(FrameReadBack, ReadBackSizes,
                         ::testing::Values(FrameSize{"one_pixel", 1, 1}, FrameSize{"odd_rows", 37, 23},
                                           FrameSize{"one_row", 61, 1}, FrameSize{"screen", 1280, 720}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FrameReadBack, RowsFartherApartThanTheirPixelsAreReadByTheirPitch) {
    // Two rows of three pixels, eight pixels apart; the padding is garbage that must not show.
    constexpr int kPitch = 8 * 4;
    std::vector<uint8_t> xrgb(2 * kPitch, 0xEE);
    const uint8_t top[3][4] = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}}; // stored B, G, R, X
    const uint8_t bottom[3][4] = {{10, 20, 30, 99}, {40, 50, 60, 99}, {70, 80, 90, 99}};
    for (int x = 0; x < 3; ++x) {
        std::copy_n(top[x], 4, &xrgb[size_t(x) * 4]);
        std::copy_n(bottom[x], 4, &xrgb[kPitch + size_t(x) * 4]);
    }
    RenderTarget target;
    ReadXrgbFrame(xrgb.data(), kPitch, 3, 2, target);
    EXPECT_EQ(target.width, 3);
    EXPECT_EQ(target.height, 2);
    EXPECT_EQ(target.bytes, (std::vector<uint8_t>{30, 20, 10, 255, 60, 50, 40, 255, 90, 80, 70, 255, // row 0
                                                  3,  2,  1,  255, 6,  5,  4,  255, 9,  8,  7,  255}));
}

} // namespace
} // namespace quillory
