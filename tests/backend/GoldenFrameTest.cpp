// Small composed frames drawn by the offscreen drawer and compared byte for byte with reviewed
// PNGs in tests/golden. On a mismatch the actual, expected and difference pictures are written
// next to the test program (golden-failures/). To regenerate after a reviewed change:
//   QUILLORY_UPDATE_GOLDEN=1 <build>/tests/backend/quillory_backend_tests --gtest_filter='Golden*'
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "backend/services/PngFiles.h"
#include "tests/backend/DrawTestKit.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace backendtest;
using namespace pictures;

// Every golden scene uses this frame size, so changing it makes all the stored pictures mismatch
// until they are written again.
constexpr int kWidth = 48;
constexpr int kHeight = 32;

// A texture whose every texel differs: red grows to the right, green upwards, blue in checks.
std::shared_ptr<Texture> Gradient(int width, int height, PixelFormat format, FilterMode filter) {
    // Width and height must be at least 2, because the gradients divide by one less than each.
    auto texture = std::make_shared<Texture>(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Neighbouring texels alternate between full and quarter blue. Alpha, set below,
            // cycles through 0.5, 0.75 and 1 along x, so the scaled scenes exercise blending too.
            const float check = (x + y) % 2 == 0 ? 1.0f : 0.25f;
            texture->SetPixel(x, y,
                              {static_cast<float>(x) / static_cast<float>(width - 1),
                               static_cast<float>(y) / static_cast<float>(height - 1), check,
                               0.5f + 0.5f * static_cast<float>(x % 3) / 2.0f});
        }
    }
    texture->SetFilter(filter);
    texture->Commit();
    return texture;
}

// No texture is set, so the tint alone gives the colour and the texture coordinates have no
// visible effect.
DrawItem Triangle(Vec2 a, Vec2 b, Vec2 c, Color tint) {
    DrawItem item;
    item.vertices = {{a, {0, 0}}, {b, {0, 1}}, {c, {1, 1}}};
    item.indices = {0, 1, 2};
    item.tint = tint;
    return item;
}

// The name is both the test's name and the PNG's file name, so renaming a case means renaming its
// stored picture as well.
struct GoldenCase {
    std::string name;
    std::function<DrawList()> list;
};
void PrintTo(const GoldenCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

const std::vector<GoldenCase> kGoldenCases = {
    {"point_scaled_texture_over_background",
     [] {
         // Eight by six texels over 32 by 24 pixels makes each texel a 4 by 4 square, and the
         // margin around the rectangle leaves the background in view.
         return ListOf(kWidth, kHeight, {0.2f, 0.3f, 0.4f, 1.0f},
                       {RectItem({4, 2, 32, 24}, Gradient(8, 6, PixelFormat::Rgba8, FilterMode::Point))});
     }},
    {"bilinear_scaled_texture",
     [] {
         // Each texel spreads over 8 by 8 pixels, so the stored picture depends on how the filter
         // blends between them.
         return ListOf(
             kWidth, kHeight, kWhite,
             {RectItem({0, 0, kWidth, kHeight}, Gradient(6, 4, PixelFormat::Rgba8, FilterMode::Bilinear))});
     }},
    {"tinted_rgb_texture_under_translucent_panel",
     [] {
         // The tint halves the texture's green. The yellow panel comes second in the list, so it
         // blends over the texture that is already drawn.
         return ListOf(kWidth, kHeight, kBlack,
                       {RectItem({2, 2, 44, 28}, Gradient(11, 7, PixelFormat::Rgb8, FilterMode::Point),
                                 {1, 0.5f, 1, 1}),
                        RectItem({10, 8, 20, 12}, nullptr, {1, 1, 0, 0.5f})});
     }},
    {"clipped_items_and_a_triangle",
     [] {
         DrawItem clipped =
             RectItem({0, 0, kWidth, kHeight}, Gradient(4, 4, PixelFormat::Rgba8, FilterMode::Point));
         clipped.clipped = true;
         // Keeps columns 8 to 31 and rows 4 to 15. The triangle that follows has no clip of its
         // own and reaches up to row 28 and right to column 46, so a clip left over from this item
         // would cut it.
         clipped.clip = {8, 4, 24, 12};
         return ListOf(kWidth, kHeight, {0.9f, 0.9f, 0.8f, 1.0f},
                       {clipped, Triangle({30, 4}, {40, 28}, {46, 6}, {0.1f, 0.6f, 0.2f, 0.8f})});
     }},
};

std::string GoldenPath(const std::string& name) {
    return std::string(QUILLORY_GOLDEN_DIR) + "/" + name + ".png";
}

// Black where the pictures agree, the absolute difference (made brighter) where they do not.
Picture Difference(const Picture& a, const Picture& b) {
    // Takes the size of the first picture; the loop stops at the shorter of the two, so neither is
    // read past its end.
    Picture diff{a.width, a.height, std::vector<uint8_t>(a.bytes.size(), 0)};
    for (size_t i = 0; i < a.bytes.size() && i < b.bytes.size(); ++i) {
        // Subtracted as int, so a darker second picture gives a negative number and not a wrapped
        // byte.
        const int d = std::abs(int(a.bytes[i]) - int(b.bytes[i]));
        // Even the smallest difference stands out: 1 becomes 64 + 4 = 68, and from 48 upwards the
        // value stays at 255. Alpha is fixed at 255 so that the picture itself is opaque.
        diff.bytes[i] =
            (i % 4 == 3) ? uint8_t{255} : static_cast<uint8_t>(std::min(255, d == 0 ? 0 : 64 + d * 4));
    }
    return diff;
}

// The actual frame is written in every case. The failure is added last and does not stop the
// caller; it names the stored picture and the base path of the written files.
void WriteFailure(const std::string& name, const Picture& actual, const Picture& expected) {
    const std::string folder = QUILLORY_GOLDEN_FAILURES;
    std::filesystem::create_directories(folder);
    const std::string base = folder + "/" + name;
    EXPECT_TRUE(WritePng(base + ".actual.png", actual.bytes, actual.width, actual.height, PngChannels::Rgba));
    // Bytes are compared by index, which pairs up the same pixels only when both pictures have the
    // same size.
    if (expected.width == actual.width && expected.height == actual.height) {
        EXPECT_TRUE(WritePng(base + ".expected.png", expected.bytes, expected.width, expected.height,
                             PngChannels::Rgba));
        const Picture diff = Difference(actual, expected);
        EXPECT_TRUE(WritePng(base + ".diff.png", diff.bytes, diff.width, diff.height, PngChannels::Rgba));
    }
    ADD_FAILURE() << "frame differs from " << GoldenPath(name) << "; see " << base
                  << ".{actual,expected,diff}.png";
}

class GoldenFrame : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenFrame, MatchesReviewedPicture) {
    const Picture actual = DrawOnce(GetParam().list());
    const std::string path = GoldenPath(GetParam().name);
    // Being set is enough, whatever the value: an empty variable or 0 also rewrites the pictures.
    // The test then ends as skipped, so a run that only wrote files does not look like one that
    // compared them.
    if (std::getenv("QUILLORY_UPDATE_GOLDEN") != nullptr) {
        ASSERT_TRUE(WritePng(path, actual.bytes, actual.width, actual.height, PngChannels::Rgba));
        GTEST_SKIP() << "wrote " << path;
    }
    PngPicture stored;
    const PngResult read = ReadPng(path, stored);
    // Fatal, because without a stored picture there is nothing to compare; a new case therefore
    // fails until its picture has been written.
    ASSERT_TRUE(read) << read.message << " (regenerate with QUILLORY_UPDATE_GOLDEN=1)";
    const Picture expected{stored.width, stored.height, stored.rgba};
    if (expected != actual) {
        // Only the first line: the rows of a picture this size do not read well as text.
        const std::string message = SamePicture(actual, expected).message();
        // When the message has no line break, find returns npos and substr keeps all of it.
        ADD_FAILURE() << message.substr(0, message.find('\n'));
        WriteFailure(GetParam().name, actual, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Golden, GoldenFrame, ::testing::ValuesIn(kGoldenCases), testing::CaseName{});

// Two drawers, two runs: the software renderer must give the same bytes every time.
TEST(Golden, DrawingIsRepeatable) {
    for (const GoldenCase& golden : kGoldenCases) {
        // The list is built twice as well, so each side has its own textures and its own drawer,
        // and nothing kept from the first drawing can make the second one agree.
        EXPECT_EQ(DrawOnce(golden.list()), DrawOnce(golden.list())) << golden.name;
    }
}

} // namespace
} // namespace quillory
