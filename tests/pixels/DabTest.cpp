/*
 * Checks what each kind of dab does to a small picture: which pixels it reaches, in which order,
 * and what ends up in them. The footprint tests compare the real scan with a plain reference that
 * tries each point of the square in turn. The solid, marker, magic and pattern tests then compare
 * against pictures written out by hand or built pixel by pixel through ForEachDabPixel, so the
 * latter lean on the footprint tests. Random sources are replaced by fixed sequences, which lets
 * the order and number of draws be checked as well.
 */
#include "pixels/Dab.h"

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "pixels/PixelWrites.h"
#include "tests/pixels/ScriptedRandom.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Describe;
using pictures::Flat;
using pictures::FromRows;
using pictures::kLock;
using pictures::Picture;
using pictures::SamePicture;
using testing::ScriptedRandom;

constexpr ByteColor kRed{255, 0, 0, 255};
constexpr ByteColor kSheet{255, 255, 255, 255};
constexpr pictures::Rgba kBlankSheet{255, 255, 255, 255}; // kSheet as a test picture's pixel

// index is the byte offset of the pixel's first channel, at four bytes a pixel, not a pixel
// number. Equality covers all three members, so a right position with a wrong offset still fails.
struct Visited {
    int x;
    int y;
    size_t index;
    friend bool operator==(const Visited&, const Visited&) = default;
};

// Keeps the pixels in the order they are reported, so comparing two results checks order and
// duplicates as well as membership.
std::vector<Visited> Visit(const Picture& canvas, AreaLock lock, Dab dab) {
    Picture copy = canvas;
    std::vector<Visited> out;
    ForEachDabPixel(copy.View(), lock, dab, [&](size_t i, int px, int py) { out.push_back({px, py, i}); });
    return out;
}

// The footprint exactly as described: every k of the square, in order, with each test in turn.
std::vector<Visited> ReferenceFootprint(const Picture& canvas, AreaLock lock, Dab dab) {
    std::vector<Visited> out;
    const int r = dab.radius;
    if (4 * r * r < 1) {
        return out;
    }
    for (int k = 0; k < 4 * r * r; ++k) {
        // k walks the square row by row, with offsets from -r to r - 1. With r = 2, k = 5 gives dx
        // = 5 % 4 - 2 = -1 and dy = 5 / 4 - 2 = -1. Leaving out offset +r loses nothing, since r *
        // r already fails the strict circle test.
        const int dx = k % (2 * r) - r;
        const int dy = k / (2 * r) - r;
        const int px = dab.x + dx;
        const int py = dab.y + dy;
        if (dx * dx + dy * dy >= r * r || px < 0 || py < 0 || px >= canvas.width || py >= canvas.height) {
            continue;
        }
        const size_t i = canvas.Index(px, py);
        if (lock.IsOn() && lock.mask[i] != 1) {
            continue;
        }
        out.push_back({px, py, i});
    }
    return out;
}

struct FootprintCase {
    std::string name;
    int radius;
    size_t pixels;
};

void PrintTo(const FootprintCase& c, std::ostream* out) {
    *out << c.name;
}

class FootprintSize : public ::testing::TestWithParam<FootprintCase> {};

TEST_P(FootprintSize, CountsThePixelsStrictlyInsideTheCircle) {
    const Picture canvas = Flat(40, 40, kBlankSheet);
    EXPECT_EQ(Visit(canvas, {}, {20, 20, GetParam().radius}).size(), GetParam().pixels);
}

// Radius 2 keeps dx * dx + dy * dy < 4, which is a 3 x 3 block of 9. Radius 4 keeps a 7 x 7 block
// less its four corners, where 9 + 9 = 18 is not below 16, so 45. Zero and negative radii reach
// nothing.
INSTANTIATE_TEST_SUITE_P(Radii, FootprintSize,
                         ::testing::Values(FootprintCase{"r0", 0, 0}, FootprintCase{"r1", 1, 1},
                                           FootprintCase{"r2", 2, 9}, FootprintCase{"r3", 3, 25},
                                           FootprintCase{"r4", 4, 45}, FootprintCase{"r8", 8, 193},
                                           FootprintCase{"negative", -3, 0}),
                         [](const auto& p) { return p.param.name; });

TEST(Footprint, VisitsInTheOrderOfTheSquareScanWithClippingAndLock) {
    Picture canvas = Flat(11, 9, kBlankSheet);
    std::vector<uint8_t> lock(canvas.bytes.size(), 0);
    for (size_t i = 0; i < lock.size(); i += 4) {
        lock[i] = static_cast<uint8_t>((i / 4) % 3 == 0 ? 2 : 1); // every third slot holds a 2: blocked
    }
    // The fourth dab has its centre off the canvas but still covers columns 0 and 1, as -3 + 4 =
    // 1. The last one reaches no pixel: its square touches row 12 - 4 = 8, but there dy * dy = 16
    // is not below 16.
    for (const Dab dab : {Dab{5, 4, 3}, Dab{0, 0, 8}, Dab{10, 8, 5}, Dab{-3, 4, 5}, Dab{5, 12, 4}}) {
        for (const AreaLock areaLock : {AreaLock{}, AreaLock{lock}}) {
            EXPECT_EQ(Visit(canvas, areaLock, dab), ReferenceFootprint(canvas, areaLock, dab))
                << "dab at (" << dab.x << ", " << dab.y << ") radius " << dab.radius
                << (areaLock.IsOn() ? " locked" : "");
        }
    }
}

TEST(SolidDab, RadiusTwoIsASquareAndThreeAFiveByFiveSquare) {
    Picture canvas = Flat(7, 7, kBlankSheet);
    // Row strings run from the highest y down to y = 0. Red covers x 0 to 2 and y 4 to 6, black x
    // 2 to 6 and y 0 to 4. They share (2, 4), which ends black because the later dab overwrites.
    DrawSolidDab(canvas.View(), {}, {1, 5, 2}, kRed);
    DrawSolidDab(canvas.View(), {}, {4, 2, 3}, {0, 0, 0, 255});
    // clang-format off
    EXPECT_TRUE(SamePicture(canvas, FromRows({"RRR....",
                                              "RRR....",
                                              "RR#####",
                                              "..#####",
                                              "..#####",
                                              "..#####",
                                              "..#####"})));
    // clang-format on
}

TEST(SolidDab, AtTheCornerPaintsOnlyTheQuarterOnTheCanvas) {
    Picture canvas = Flat(5, 5, kBlankSheet);
    // At y = 3 the test 9 + dx * dx < 16 stops at dx = 2, hence three red pixels where the rows
    // below have four.
    DrawSolidDab(canvas.View(), {}, {0, 0, 4}, kRed);
    // clang-format off
    EXPECT_TRUE(SamePicture(canvas, FromRows({".....",
                                              "RRR..",
                                              "RRRR.",
                                              "RRRR.",
                                              "RRRR."})));
    // clang-format on
}

TEST(SolidDab, FarOffTheCanvasChangesNothing) {
    Picture canvas = Flat(5, 5, kBlankSheet);
    const Picture before = canvas;
    DrawSolidDab(canvas.View(), {}, {-100, -100, 4}, kRed);
    DrawSolidDab(canvas.View(), {}, {2, 2, 0}, kRed);
    EXPECT_TRUE(SamePicture(canvas, before));
}

TEST(SolidDab, PaintsOnlyWhereTheLockByteIsOne) {
    Picture canvas = Flat(5, 5, kBlankSheet);
    // clang-format off
    Picture lock = FromRows({"11...",
                             "11...",
                             "111..",
                             "11...",
                             "11..."}, kLock);
    // clang-format on
    lock.bytes[lock.Index(0, 0)] = 2; // neither 0 nor 1: blocked as well
    // Radius 3 from the centre covers all 25 pixels, so the lock alone shapes the result.
    DrawSolidDab(canvas.View(), AreaLock{lock.bytes}, {2, 2, 3}, kRed);
    // clang-format off
    EXPECT_TRUE(SamePicture(canvas, FromRows({"RR...",
                                              "RR...",
                                              "RRR..",
                                              "RR...",
                                              ".R..."})));
    // clang-format on
}

// Allows takes a byte offset, so 4 is the second pixel. Its mask byte is 0, which blocks only once
// the lock is on.
TEST(AreaLockOfABoard, IsOffWithoutAreaLockWhateverTheMaskHolds) {
    const std::vector<uint8_t> mask(16, 0);
    EXPECT_TRUE(AreaLock::When(false, mask).Allows(4));
    EXPECT_FALSE(AreaLock::When(true, mask).Allows(4));
}

struct MarkerCase {
    std::string name;
    ByteColor color;
    ByteColor canvas;
    int channel;                 // the channel whose run is checked
    std::vector<int> firstSteps; // the channel before the first blend and after each of the next
    int settlesAt;               // where repeated blends leave it
    int alphaAfter;
};

void PrintTo(const MarkerCase& c, std::ostream* out) {
    *out << c.name;
}

class MarkerSequence : public ::testing::TestWithParam<MarkerCase> {};

int Channel(const uint8_t* pixel, int channel) {
    return pixel[channel];
}

TEST_P(MarkerSequence, MovesEachChannelByTheTruncatedShare) {
    const MarkerCase& c = GetParam();
    uint8_t pixel[4] = {c.canvas.r, c.canvas.g, c.canvas.b, c.canvas.a};
    const MarkerWeights weights = MarkerWeights::For(c.color);
    std::vector<int> steps{Channel(pixel, c.channel)};
    while (steps.size() < c.firstSteps.size()) {
        MarkerBlend(pixel, c.color, weights);
        steps.push_back(Channel(pixel, c.channel));
    }
    EXPECT_EQ(steps, c.firstSteps);
    // A blend that changes the channel moves it by at least one, and a run in one direction has at
    // most 255 such moves, so 300 blends are enough to reach the resting value.
    for (int i = 0; i < 300; ++i) {
        MarkerBlend(pixel, c.color, weights);
    }
    EXPECT_EQ(Channel(pixel, c.channel), c.settlesAt);
    EXPECT_EQ(int{pixel[3]}, c.alphaAfter);
}

// An opaque colour moves a channel by a tenth of the gap, and the result is cut to a whole number:
// 255 * 0.9 = 229.5 becomes 229. Downwards the run ends at 0. Upwards it stalls at 246, because
// 246 * 0.9 + 25.5 = 246.9 is cut back to 246. Alpha 128 shrinks the share to about 0.05, so the
// first step of 12.8 becomes 12 and the stall comes at 236.
INSTANTIATE_TEST_SUITE_P(
    Colors, MarkerSequence,
    ::testing::Values(
        MarkerCase{"RedOverWhiteFallsAllTheWay", kRed, kSheet, 1, {255, 229, 206, 185}, 0, 255},
        MarkerCase{"TranslucentColourLeavesAlphaAlone",
                   {255, 255, 255, 128},
                   {0, 0, 0, 200},
                   0,
                   {0, 12, 24, 35},
                   236,
                   200},
        MarkerCase{"WhiteOverBlackStallsBelowWhite", kSheet, {0, 0, 0, 255}, 2, {0, 25, 48, 68}, 246, 255},
        MarkerCase{"OpaqueColourMovesTheAlphaToo", kRed, {255, 255, 255, 0}, 3, {0, 25, 48, 68}, 246, 246}),
    [](const auto& p) { return p.param.name; });

TEST(MarkerDab, BlendsEachFootprintPixelOnce) {
    Picture canvas = Flat(3, 3, kBlankSheet);
    // Radius 2 at the centre is exactly the 3 x 3 canvas. A second blend of the same pixel would
    // leave 206 in place of 229.
    DrawMarkerDab(canvas.View(), {}, {1, 1, 2}, kRed);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(Describe(canvas.At(x, y)), "(255, 229, 229, 255)") << x << ", " << y;
        }
    }
}

TEST(MagicDab, DrawsOncePerPaintedPixelAndBlendsOnOne) {
    Picture canvas = Flat(4, 4, kBlankSheet);
    // clang-format off
    Picture lock = FromRows({"1111",
                             "1111",
                             "1111",
                             ".111"}, kLock);
    // clang-format on
    ScriptedRandom random({1, 0});
    DrawMagicDab(canvas.View(), AreaLock{lock.bytes}, {0, 0, 2}, kRed, random);
    // Footprint order on the canvas: (1, 0), (0, 1), (1, 1); (0, 0) is locked out and draws nothing.
    EXPECT_EQ(random.requests, (std::vector<std::pair<int, int>>{{0, 2}, {0, 2}, {0, 2}}));
    EXPECT_EQ(Describe(canvas.At(0, 0)), "(255, 255, 255, 255)");
    // A draw of 1 blends and a draw of 0 copies the colour outright. The three colours need the
    // draws 1, 0, 1, so the two-number script starts over for the third pixel.
    EXPECT_EQ(Describe(canvas.At(1, 0)), "(255, 229, 229, 255)");
    EXPECT_EQ(Describe(canvas.At(0, 1)), "(255, 0, 0, 255)");
    EXPECT_EQ(Describe(canvas.At(1, 1)), "(255, 229, 229, 255)");
}

// A random source of its own numbers that only answers Range, so the bulk draws go through the
// interface's one-by-one default: the dab must ask for exactly one draw per painted pixel, in order.
class CountingRandom : public RandomSource {
public:
    // max is excluded. The state moves on before the range is looked at, so even an empty range,
    // which returns min, uses up a draw. The result comes from the upper bits because the low bits
    // of such a generator repeat in short cycles.
    int Range(int min, int max) override {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return max <= min ? min : min + static_cast<int>((state_ >> 33) % static_cast<uint64_t>(max - min));
    }

private:
    // Every instance starts here, so two fresh sources hand out the same sequence.
    uint64_t state_ = 12345;
};

// Dabs that are whole, cut by every edge, or off the canvas, under no lock and under a lock
// that blocks scattered pixels.
struct BrushCase {
    std::string name;
    Dab dab;
    bool locked;
};

void PrintTo(const BrushCase& c, std::ostream* out) {
    *out << c.name;
}

class BrushAgainstOnePixelAtATime : public ::testing::TestWithParam<BrushCase> {
protected:
    Picture Canvas() const {
        Picture canvas = Flat(300, 37, kBlankSheet); // wide enough for rows longer than a piece
        for (size_t i = 0; i < canvas.bytes.size(); ++i) {
            // 97 is odd, so the bytes run through all 256 values before repeating, and a shifted
            // or skipped pixel is likely to show where a plain sheet could hide it. Byte 3, for
            // example, is 304 - 256 = 48.
            canvas.bytes[i] = static_cast<uint8_t>(i * 97 + 13);
        }
        return canvas;
    }
    std::vector<uint8_t> Lock() const {
        std::vector<uint8_t> lock(size_t{300} * 37 * 4, 0);
        for (size_t i = 0; i < lock.size(); i += 4) {
            lock[i] = (i / 4) % 7 == 3 ? 0 : 1;
        }
        return lock;
    }
};

TEST_P(BrushAgainstOnePixelAtATime, MagicDrawsOncePerPaintedPixelInFootprintOrder) {
    const BrushCase& c = GetParam();
    const std::vector<uint8_t> mask = Lock();
    const AreaLock lock = c.locked ? AreaLock{mask} : AreaLock{};
    const ByteColor color{30, 200, 90, 255};
    Picture actual = Canvas();
    CountingRandom bulk;
    DrawMagicDab(actual.View(), lock, c.dab, color, bulk);
    Picture expected = Canvas();
    CountingRandom single;
    const MarkerWeights weights = MarkerWeights::For(color);
    ForEachDabPixel(expected.View(), lock, c.dab, [&](size_t i, int, int) {
        if (single.Range(0, 2) == 1) {
            MarkerBlend(expected.bytes.data() + i, color, weights);
        } else {
            CopyColor(expected.bytes.data() + i, color);
        }
    });
    EXPECT_TRUE(SamePicture(actual, expected));
    // Both sources began in the same state and each draw moves it one step, so equal counts give
    // equal next numbers. The wide range makes a chance match unlikely.
    EXPECT_EQ(bulk.Range(0, 1000000), single.Range(0, 1000000)); // as many draws taken
}

TEST_P(BrushAgainstOnePixelAtATime, PatternCopiesEachPixelsOwnTexel) {
    const BrushCase& c = GetParam();
    const std::vector<uint8_t> mask = Lock();
    const AreaLock lock = c.locked ? AreaLock{mask} : AreaLock{};
    std::vector<uint8_t> texels(size_t{5} * 3 * 4);
    for (size_t i = 0; i < texels.size(); ++i) {
        // 11 is odd and there are only 60 bytes, so no two are equal and a wrong texel cannot
        // match by chance.
        texels[i] = static_cast<uint8_t>(i * 11 + 1);
    }
    for (const PatternView pattern :
         {PatternView::FromColumns(texels, 5, 3), PatternView::FromColumns(texels, 3, 5),
          PatternView::FromColumns(std::span(texels).first(36), 3, 3)}) {
        Picture actual = Canvas();
        DrawPatternDab(actual.View(), lock, c.dab, pattern);
        Picture expected = Canvas();
        ForEachDabPixel(expected.View(), lock, c.dab, [&](size_t i, int px, int py) {
            CopyTexel(expected.bytes.data() + i, pattern, px, py);
        });
        EXPECT_TRUE(SamePicture(actual, expected)) << "pattern " << pattern.Width() << " wide";
    }
}

// Radius 140 at x = 150 spans columns 11 to 289 in its middle row, 279 pixels, and is cut only
// above and below. The dab off the canvas ends at x = -30 + 7 = -23.
INSTANTIATE_TEST_SUITE_P(Dabs, BrushAgainstOnePixelAtATime,
                         ::testing::Values(BrushCase{"Whole", {22, 18, 9}, false},
                                           BrushCase{"WholeLocked", {22, 18, 9}, true},
                                           BrushCase{"CutByTheLeftAndBottom", {2, 1, 13}, true},
                                           BrushCase{"CutByTheRightAndTop", {299, 36, 6}, false},
                                           BrushCase{"RowsLongerThanAPiece", {150, 18, 140}, false},
                                           BrushCase{"RowsLongerThanAPieceLocked", {150, 18, 140}, true},
                                           BrushCase{"OffTheCanvas", {-30, 10, 8}, true},
                                           BrushCase{"OnePixel", {5, 5, 1}, false}),
                         [](const auto& p) { return p.param.name; });

// An 8 x 8 pattern, column by column, whose texel (u, v) is (16u, 16v, 7, 200).
std::vector<uint8_t> NumberedPattern(int size) {
    std::vector<uint8_t> bytes;
    for (int u = 0; u < size; ++u) {
        for (int v = 0; v < size; ++v) {
            // u is the outer loop, so each column is contiguous: with size 8, texel (3, 5) starts
            // at byte (3 * 8 + 5) * 4 = 116. The scaled coordinates fit a byte up to size 16.
            bytes.insert(bytes.end(), {static_cast<uint8_t>(16 * u), static_cast<uint8_t>(16 * v), 7, 200});
        }
    }
    return bytes;
}

class PatternTiling : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(PatternTiling, EveryRepeatTakesTheSameTexel) {
    const std::vector<uint8_t> bytes = NumberedPattern(8);
    const PatternView pattern = PatternView::FromColumns(bytes, 8, 8);
    const auto [px, py] = GetParam();
    Picture canvas = Flat(16, 16, kBlankSheet);
    // Radius 1 paints only (px, py). The pattern repeats every 8 pixels, so 11 falls on 3 and 13
    // on 5, which gives 16 * 3 = 48 and 16 * 5 = 80 each time.
    DrawPatternDab(canvas.View(), {}, {px, py, 1}, pattern);
    EXPECT_EQ(Describe(canvas.At(px, py)), "(48, 80, 7, 200)"); // texel (3, 5), its alpha copied
}

INSTANTIATE_TEST_SUITE_P(Repeats, PatternTiling,
                         ::testing::Values(std::make_tuple(3, 5), std::make_tuple(11, 5),
                                           std::make_tuple(3, 13), std::make_tuple(11, 13)),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores in a case
                             // name, hence at_3_5 and the like.
                             return "at_" + std::to_string(std::get<0>(p.param)) + "_" +
                                    std::to_string(std::get<1>(p.param));
                         });

TEST(PatternDab, WithoutAPatternPaintsNothing) {
    Picture canvas = Flat(4, 4, kBlankSheet);
    const Picture before = canvas;
    DrawPatternDab(canvas.View(), {}, {1, 1, 2}, PatternView{});
    EXPECT_TRUE(SamePicture(canvas, before));
}

} // namespace
} // namespace quillory
