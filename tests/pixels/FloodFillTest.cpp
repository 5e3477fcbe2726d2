/*
 * Presses each kind of fill on small hand-drawn boards and checks both results: the canvas it
 * painted and the lock mask it marked. The drawn cases share one parameterised test, in which a
 * fixture holds the canvas, outline, mask, paint and pattern, and the drawing gives the expected
 * region. Single tests after it cover the stop of a solid fill whose seed already has the paint,
 * the match between pattern fill and pattern brush, the similarity threshold and a whole blank
 * sheet. The mask has four bytes for a pixel, the first being 1 inside the region.
 */
#include "pixels/FloodFill.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pixels/Dab.h"
#include "tests/pixels/FillFixture.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Flat;
using pictures::FromRows;
using pictures::kLock;
using pictures::Picture;
using pictures::SamePicture;
using pictures::Side;
using pictures::SideOf;
using testing::FillFixture;
using testing::FillKind;

// The drawing lists its top row first, while y counts up from the bottom row. In FourConnectedOnly
// the seed (0, 3) is therefore the top left pixel, and the region is the upper block, which
// touches the lower one only at a corner.
struct RegionCase {
    std::string name;
    int x; // the seed
    int y;
    std::vector<std::string_view> rows; // "picture | region", top row first

    std::vector<std::string_view> Board() const { return SideOf(rows, Side::Left); }
    std::vector<std::string_view> Region() const { return SideOf(rows, Side::Right); }
};

// Google Test finds this by argument lookup, so it must stay in the namespace of RegionCase. A
// failure then shows the case name instead of the raw bytes of the struct.
void PrintTo(const RegionCase& c, std::ostream* out) {
    *out << c.name;
}

// Combine pairs each of the five fill kinds with each of the eight drawings, so a new row in
// kRegionCases adds five tests.
class FillRegion : public ::testing::TestWithParam<std::tuple<FillKind, RegionCase>> {};

TEST_P(FillRegion, PaintsAndMarksExactlyTheRegion) {
    const auto& [kind, c] = GetParam();
    // Canvas and outline get the same drawing, so one expected region serves whichever of the two
    // buffers decides.
    FillFixture board(FromRows(c.Board()), FromRows(c.Board()));
    // With every byte at 1, a fill that only added its own marks and did not clear the old ones
    // would fail the mask check.
    std::fill(board.lock.begin(), board.lock.end(), uint8_t{1}); // left over from an earlier press
    board.Run(kind, c.x, c.y);

    const Picture expectedLock = FromRows(c.Region(), kLock);
    EXPECT_TRUE(SamePicture(board.Lock(), expectedLock, kLock)) << "lock mask";
    Picture expected = FromRows(c.Board());
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // The expected paint follows the drawn region, not the mask the fill produced, so an
            // error in the mask cannot hide the same error on the canvas.
            if (expectedLock.At(x, y).r == 1) {
                board.Expect(kind, expected, x, y);
            }
        }
    }
    EXPECT_TRUE(SamePicture(board.canvas, expected)) << "canvas";
}

// Each row shows the picture (both canvas and outline) and, after the bar, the region expected.
// clang-format off
const RegionCase kRegionCases[] = {
    {"ThresholdIsInclusiveAt128", 1, 0, {"g.h | 11."}},
    {"FourConnectedOnly", 0, 3, {"..## | 11..",
                                 "..## | 11..",
                                 "##.. | ....",
                                 "##.. | ...."}},
    {"OnePixelHoleLeavesNothing", 1, 1, {"### | ...",
                                         "#.# | ...",
                                         "### | ..."}},
    {"TwoPixelsTakeTheSeedToo", 1, 0, {"#..# | .11."}},
    {"SeedOnALineTakesTheLine", 2, 0, {"__#__ | ..1..",
                                       "__#__ | ..1..",
                                       "##### | 11111",
                                       "__#__ | ..1.."}},
    {"InsideAnOutline", 2, 2, {"_______ | .......",
                               "_#####_ | .......",
                               "_#___#_ | ..111..",
                               "_#_#_#_ | ..1.1..",
                               "_#___#_ | ..111..",
                               "_#####_ | .......",
                               "_______ | ......."}},
    {"OutsideAnOutline", 0, 0, {"_____ | 11111",
                                "_###_ | 1...1",
                                "_#_#_ | 1...1",
                                "_###_ | 1...1",
                                "_____ | 11111"}},
    {"WholeSheet", 5, 2, {"...... | 111111",
                          "...... | 111111",
                          "...... | 111111"}},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(
    Cases, FillRegion,
    ::testing::Combine(::testing::Values(FillKind::SolidByCanvas, FillKind::SolidByOutline,
                                         FillKind::PatternByCanvas, FillKind::PatternByOutline,
                                         FillKind::LockSearch),
                       ::testing::ValuesIn(kRegionCases)),
    [](const auto& p) { return Name(std::get<0>(p.param)) + "_" + std::get<1>(p.param).name; });

// The marked pixel (2, 1) is a # outside the red area of the seed. A fill that cleared the mask
// before noticing the stop would lose that mark, and one that did not stop would mark the four red
// pixels.
TEST(FillSolid, OnTheCanvasStopsWhenTheSeedAlreadyHasThePaint) {
    FillFixture board(FromRows({"RR#", "RR."}), FromRows({"...", "..."}));
    board.lock[board.canvas.Index(2, 1)] = 1; // the region of an earlier press
    const FillFixture before = board;
    board.Run(FillKind::SolidByCanvas, 0, 0);
    EXPECT_TRUE(SamePicture(board.canvas, before.canvas));
    EXPECT_EQ(board.lock, before.lock) << "the lock mask must be left as it was";
}

// The outline is one even colour, so a fill that went ahead would take all six pixels and turn the
// R and the # white. The canvas check would then fail, as would the mask check, since only one
// pixel is marked beforehand.
TEST(FillSolid, ByTheOutlineStopsWhenTheOutlineHasThePaint) {
    FillFixture board(FromRows({"R#.", "..."}), FromRows({"...", "..."}));
    board.paint = {255, 255, 255, 255};
    board.lock[board.canvas.Index(0, 0)] = 1;
    const FillFixture before = board;
    board.Run(FillKind::SolidByOutline, 1, 0);
    EXPECT_TRUE(SamePicture(board.canvas, before.canvas));
    EXPECT_EQ(board.lock, before.lock);
}

// Red texels over red pixels leave nothing to see on the canvas, so the mask is what proves that
// the fill ran.
TEST(FillPattern, HasNoAlreadyFilledStop) {
    FillFixture board(FromRows({"RR#", "RR."}), FromRows({"...", "..."}));
    board.pattern = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255}; // all red
    board.Run(FillKind::PatternByCanvas, 0, 0);
    EXPECT_TRUE(SamePicture(board.Lock(), FromRows({"11.", "11."}, kLock), kLock));
}

// The even outline makes the whole 9 x 7 canvas the region. The canvas is larger than the 3 x 3
// pattern both ways, so the comparison also covers the wrapping of the pattern.
TEST(FillPattern, WritesTheTexelThePatternBrushWould) {
    FillFixture board(Flat(9, 7, {255, 255, 255, 255}), Flat(9, 7, {0, 0, 0, 0}));
    board.pattern.clear();
    // Red, green and alpha differ from texel to texel, so picking a wrong one changes the bytes:
    // texel 0 is (0, 0, 5, 255) and texel 8 is (160, 8, 5, 247).
    for (int i = 0; i < 3 * 3; ++i) {
        board.pattern.insert(board.pattern.end(), {static_cast<uint8_t>(i * 20), static_cast<uint8_t>(i), 5,
                                                   static_cast<uint8_t>(255 - i)});
    }
    const PatternView pattern = PatternView::FromColumns(board.pattern, 3, 3);
    board.fill.FillPattern(board.outline.View(), 4, 3, board.canvas.View(), pattern, board.lock);
    Picture brushed = Flat(9, 7, {255, 255, 255, 255});
    // The brush draws the reference picture, one dab centred on each pixel.
    for (int y = 0; y < 7; ++y) {
        for (int x = 0; x < 9; ++x) {
            DrawPatternDab(brushed.View(), {}, {x, y, 1}, pattern);
        }
    }
    EXPECT_EQ(board.canvas.bytes, brushed.bytes);
}

// Every pair of channel values, on each channel: the fill's similarity is |a - b| <= 128.
TEST(FillThreshold, AgreesWithTheChannelTestForEveryPairOfBytes) {
    FloodFill fill;
    std::vector<uint8_t> lock;
    int wrong = 0;
    for (int channel = 0; channel < 4; ++channel) {
        for (int b = 0; b < 256; ++b) {
            for (int a = 0; a < 256; ++a) {
                // Two pixels side by side, the seed first. They differ in the tested channel
                // alone, so that channel decides whether the neighbour joins the region.
                uint8_t pixels[8] = {90, 160, 200, 255, 90, 160, 200, 255};
                pixels[channel] = static_cast<uint8_t>(b);
                pixels[4 + channel] = static_cast<uint8_t>(a);
                // The mask starts empty and is reused for all 262,144 pairs, so each call has to
                // size it and clear the marks of the pair before.
                fill.MarkRegion({pixels, 2, 1}, 0, 0, lock);
                // Byte 4 is the first mask byte of the neighbour. When the two differ, the seed is
                // alone and nothing is marked, as in OnePixelHoleLeavesNothing.
                const bool similar = lock[4] == 1;
                // The count goes up on each disagreement, but only the first five are reported,
                // which keeps a broken threshold from flooding the log.
                if (similar != WithinFillThreshold(static_cast<uint8_t>(a), static_cast<uint8_t>(b)) &&
                    ++wrong <= 5) {
                    ADD_FAILURE() << "channel " << channel << ": seed " << b << ", neighbour " << a
                                  << " taken as " << (similar ? "similar" : "different");
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // The loop only shows that the fill and this helper agree. These lines pin the limit itself: a
    // difference of 128 is similar, 129 is not, in either direction.
    EXPECT_TRUE(WithinFillThreshold(255, 127));
    EXPECT_FALSE(WithinFillThreshold(255, 126));
    EXPECT_FALSE(WithinFillThreshold(0, 129));
}

// The outline is an empty picture, which works because the canvas decides here. The fill has to
// size the missing mask itself, to four bytes for each of the 589,824 pixels.
TEST(FillSolid, OnAFreshSheetPaintsEveryPixelAndMarksEverySlot) {
    constexpr int kWidth = 1024;
    constexpr int kHeight = 576;
    FillFixture board(Flat(kWidth, kHeight, {255, 255, 255, 255}), Picture{});
    board.lock.clear(); // a blank sheet has no lock mask until the first fill
    board.Run(FillKind::SolidByCanvas, 300, 200);
    EXPECT_EQ(board.canvas.bytes, Flat(kWidth, kHeight, {255, 0, 0, 255}).bytes);
    EXPECT_EQ(board.lock, Flat(kWidth, kHeight, {1, 0, 0, 0}).bytes);
    EXPECT_EQ(board.fill.RegionPixels(), size_t{kWidth} * kHeight);
}

} // namespace
} // namespace quillory
