// The offscreen drawer against pictures small enough to read: orientation (row 0 at the bottom on
// both sides), texture formats, tint, flat items and clip rectangles.
#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "tests/backend/DrawTestKit.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace backendtest;
using namespace pictures;

// Both pictures are held as functions, so textures and draw lists are built when a test asks for
// them and not while the table itself is being initialised. The name also becomes the test's name.
struct FrameCase {
    std::string name;
    std::function<DrawList()> list;
    std::function<Picture()> expected;
};
void PrintTo(const FrameCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

// Rows are written as seen, top row first, although engine row 0 is the bottom one. The marks
// differ between top and bottom and between left and right, so a flipped or mirrored frame cannot
// match.
const Picture kCorners = FromRows({
    "RG..",
    "....",
    "..B#",
});

const std::vector<FrameCase> kFrameCases = {
    {"rgba_texture_full_frame_keeps_rows_in_place",
     [] {
         return ListOf(4, 3, kBlack, {RectItem({0, 0, 4, 3}, TextureOf(kCorners))});
     },
     [] { return kCorners; }},
    {"rgb_texture_full_frame_keeps_rows_in_place",
     [] {
         // The same picture with three bytes per pixel; the frame must come out equal to the
         // four-byte case, opaque alpha included.
         return ListOf(4, 3, kBlack, {RectItem({0, 0, 4, 3}, TextureOf(DropAlpha(kCorners)))});
     },
     [] { return kCorners; }},
    {"quad_at_origin_lands_bottom_left",
     [] {
         const Picture two = FromRows({"RG", "BY"});
         // The rectangle covers engine rows 0 and 1, which are the last two lines of the expected
         // text.
         return ListOf(4, 4, kWhite, {RectItem({0, 0, 2, 2}, TextureOf(two))});
     },
     [] {
         return FromRows({"....", "....", "RG..", "BY.."});
     }},
    {"point_filter_scales_by_whole_pixels",
     [] {
         const Picture two = FromRows({"RG", "BY"});
         // Two texels stretch over four pixels, so each column doubles while the rows stay single.
         // Any blending between neighbours would put mixed colours in the middle columns.
         return ListOf(4, 2, kWhite, {RectItem({0, 0, 4, 2}, TextureOf(two))});
     },
     [] {
         return FromRows({"RRGG", "BBYY"});
     }},
    {"uv_part_of_a_texture_shows_only_that_part",
     [] {
         DrawItem item = RectItem({0, 0, 2, 1}, TextureOf(FromRows({"RGBY"})));
         for (DrawVertex& vertex : item.vertices) {
             // Squeezes u from 0..1 into 0.5..1, the right half of the four-texel row, so only B
             // and Y are shown.
             vertex.uv.x = 0.5f + vertex.uv.x * 0.5f;
         }
         return ListOf(2, 1, kWhite, {item});
     },
     [] { return FromRows({"BY"}); }},
    {"uv_running_backwards_mirrors_the_texture",
     [] {
         DrawItem item = RectItem({0, 0, 3, 1}, TextureOf(FromRows({"RGB"})));
         for (DrawVertex& vertex : item.vertices) {
             // Swaps the ends, so u runs from 1 down to 0 and the last texel lands on the left.
             vertex.uv.x = 1.0f - vertex.uv.x;
         }
         return ListOf(3, 1, kWhite, {item});
     },
     [] { return FromRows({"BGR"}); }},
    {"tint_multiplies_texture_colour",
     [] {
         const Picture white = FromRows({"..", ".."});
         // White times the tint (1, 0, 1) loses its green and leaves magenta.
         return ListOf(2, 2, kBlack, {RectItem({0, 0, 2, 2}, TextureOf(white), {1, 0, 1, 1})});
     },
     [] {
         return FromRows({"MM", "MM"});
     }},
    {"flat_item_fills_with_tint",
     [] {
         // Without a texture the tint is the colour itself. The rectangle starts at x = 1, is two
         // wide and one high, and sits on the bottom row, hence the second line of the expected
         // text.
         return ListOf(3, 2, kWhite, {RectItem({1, 0, 2, 1}, nullptr, {0, 0, 1, 1})});
     },
     [] {
         return FromRows({"...", ".BB"});
     }},
    {"clip_keeps_only_pixels_inside",
     [] {
         DrawItem item = RectItem({0, 0, 4, 3}, nullptr, {1, 0, 0, 1});
         item.clipped = true;
         // Position, then size: from (1, 1), two wide and one high, so of twelve filled pixels
         // only the middle two of the middle row remain.
         item.clip = {1, 1, 2, 1};
         return ListOf(4, 3, kWhite, {item});
     },
     [] {
         return FromRows({"....", ".RR.", "...."});
     }},
    {"empty_clip_hides_the_item",
     [] {
         DrawItem item = RectItem({0, 0, 2, 2}, nullptr, {1, 0, 0, 1});
         item.clipped = true;
         // A clip of no size means that nothing shows; it must not be taken for an item without a
         // clip, which would fill the frame red.
         item.clip = {1, 1, 0, 0};
         return ListOf(2, 2, kWhite, {item});
     },
     [] {
         return FromRows({"..", ".."});
     }},
    {"later_items_cover_earlier_ones",
     [] {
         // The two rectangles share the middle pixel, and list order decides it: green comes later
         // and wins.
         return ListOf(
             3, 1, kWhite,
             {RectItem({0, 0, 2, 1}, nullptr, {1, 0, 0, 1}), RectItem({1, 0, 2, 1}, nullptr, {0, 1, 0, 1})});
     },
     [] { return FromRows({"RGG"}); }},
    {"background_fills_an_empty_frame",
     [] {
         return ListOf(2, 1, {0, 1, 1, 1}, {});
     },
     [] { return FromRows({"CC"}); }},
};

class DrawnFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(DrawnFrame, MatchesPicture) {
    // DrawOnce makes a new drawer of the list's size for each case, so no frame, clip or texture
    // carries over from one case to the next.
    EXPECT_TRUE(SamePicture(DrawOnce(GetParam().list()), GetParam().expected()));
}

INSTANTIATE_TEST_SUITE_P(Drawer, DrawnFrame, ::testing::ValuesIn(kFrameCases), testing::CaseName{});

TEST(Drawer, FrameStaysOpaqueUnderTranslucentItems) {
    const Picture translucent = FromRows({"rr"});
    const Picture frame = DrawOnce(ListOf(2, 1, kWhite, {RectItem({0, 0, 2, 1}, TextureOf(translucent))}));
    // Pixels are four bytes with alpha last, so the alphas are at 3, 7 and so on.
    for (size_t i = 3; i < frame.bytes.size(); i += 4) {
        EXPECT_EQ(frame.bytes[i], 255) << "alpha of pixel " << i / 4;
    }
    EXPECT_EQ(frame.bytes[0], 255) << "red stays";
    // Half of the white background's 255 is 127.5, so either rounding is accepted. Red is exact
    // because both the item and the background have it at full.
    EXPECT_NEAR(frame.bytes[1], 127, 1) << "half of the white shows through";
}

TEST(Drawer, ReadFrameFailsBeforeTheFirstDraw) {
    OffscreenDrawer drawer(2, 2);
    RenderTarget frame;
    EXPECT_FALSE(drawer.ReadFrame(frame));
}

} // namespace
} // namespace quillory
