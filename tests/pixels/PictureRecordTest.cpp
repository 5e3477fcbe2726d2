/*
 * Checks how a canvas is reduced to a thumbnail and how both are stored as strings and read back.
 * Reduction is compared with a plain block average over random pictures. Records are encoded,
 * decoded into a buffer the caller has sized, and offered to the wrong decoder or the wrong size,
 * which must refuse them. A thumbnail also carries the count of saves it was made for, and the
 * last tests cover that count and the keys of the entries beside a picture.
 */
#include "pixels/PictureRecord.h"

#include <climits>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include "pixels/Base64.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Flat;
using pictures::Picture;

// The fixed seed makes a failure repeatable, since the standard defines the exact output of
// mt19937. Alpha is random too, so all four channels are tested.
Picture RandomPicture(int width, int height, uint32_t seed) {
    Picture picture = Flat(width, height, {});
    std::mt19937 random(seed);
    for (uint8_t& b : picture.bytes) {
        b = static_cast<uint8_t>(random());
    }
    return picture;
}

// The obvious reduction: every thumbnail pixel the rounded mean of its 4 x 4 block, channel by
// channel, read through At().
Picture ReferenceThumbnail(const Picture& canvas) {
    // Integer division drops the columns and rows that do not fill a block.
    Picture thumbnail = Flat(canvas.width / 4, canvas.height / 4, {});
    for (int y = 0; y < thumbnail.height; ++y) {
        for (int x = 0; x < thumbnail.width; ++x) {
            int sum[4] = {};
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    const pictures::Rgba c = canvas.At(x * 4 + dx, y * 4 + dy);
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                    sum[3] += c.a;
                }
            }
            // Adding 8 before dividing by 16 rounds a half upward: a sum of 24, a mean of 1.5,
            // gives 2. The largest sum, 16 * 255, still gives 255, so the result fits a byte.
            thumbnail.Set(x, y,
                          {uint8_t((sum[0] + 8) / 16), uint8_t((sum[1] + 8) / 16), uint8_t((sum[2] + 8) / 16),
                           uint8_t((sum[3] + 8) / 16)});
        }
    }
    return thumbnail;
}

struct SizeCase {
    const char* name;
    int width;
    int height;
};

// Here testing is the project's own namespace, which is why Google Test's names in this file are
// written with a leading ::.
void PrintTo(const SizeCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"width", c.width}, testing::Field{"height", c.height});
}

class ThumbnailSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ThumbnailSizes, EachPixelIsTheRoundedMeanOfItsBlockAndTheLeftoverEdgeIsLeftOut) {
    const SizeCase& c = GetParam();
    const Picture canvas = RandomPicture(c.width, c.height, uint32_t(c.width * 131 + c.height));
    const Picture expected = ReferenceThumbnail(canvas);
    // The caller sizes the output with ThumbnailSide, so this also checks that the helper agrees
    // with the sizes of the reference.
    Picture thumbnail = Flat(ThumbnailSide(c.width), ThumbnailSide(c.height), {});
    ReduceToThumbnail(canvas.View(), thumbnail.bytes);
    EXPECT_TRUE(pictures::SamePicture(thumbnail, expected));
}

// The ragged 37 x 23 picture gives 9 x 5, leaving one column and three rows unused. The 64 x 7 one
// gives a single row of 16, and the one 3 pixels wide gives an empty thumbnail, which must not
// cause a write.
INSTANTIATE_TEST_SUITE_P(PictureRecord, ThumbnailSizes,
                         ::testing::Values(SizeCase{"one_block", 4, 4}, SizeCase{"sheet", 1024, 576},
                                           SizeCase{"ragged_edges", 37, 23},
                                           SizeCase{"one_row_of_blocks", 64, 7},
                                           SizeCase{"narrower_than_a_block", 3, 40}),
                         [](const auto& p) { return std::string(p.param.name); });

// The canvas is two blocks high, and each block has one colour, so the means are exact. The red
// bottom block must become the first four bytes.
TEST(PictureRecord, AThumbnailKeepsTheRowOrderBottomRowFirst) {
    Picture canvas = Flat(4, 8, {255, 255, 255, 255});
    for (int x = 0; x < 4; ++x) {
        for (int y = 0; y < 4; ++y) {
            canvas.Set(x, y, {200, 0, 0, 255}); // the bottom block red
        }
    }
    std::vector<uint8_t> thumbnail(2 * 4);
    ReduceToThumbnail(canvas.View(), thumbnail);
    EXPECT_EQ(thumbnail, (std::vector<uint8_t>{200, 0, 0, 255, 255, 255, 255, 255}));
}

TEST(PictureRecord, ACanvasComesBackFromItsRecordAndOnlyIntoACanvasOfItsSize) {
    const Picture canvas = RandomPicture(33, 17, 5);
    const std::string record = EncodePictureRecord(canvas.bytes);
    // The pixels are stored byte for byte after encoding, so a record is longer than its canvas by
    // the tag alone.
    EXPECT_EQ(record.size(), canvas.bytes.size() + kRecordTagBytes);
    EXPECT_FALSE(IsBase64PictureRecord(record));
    std::vector<uint8_t> back(canvas.bytes.size());
    ASSERT_TRUE(DecodePictureRecord(record, back));
    EXPECT_EQ(back, canvas.bytes);
    // One pixel less or more is enough for a refusal, as the size must match exactly.
    std::vector<uint8_t> smaller(canvas.bytes.size() - 4);
    std::vector<uint8_t> larger(canvas.bytes.size() + 4);
    EXPECT_FALSE(DecodePictureRecord(record, smaller));
    EXPECT_FALSE(DecodePictureRecord(record, larger));
}

TEST(PictureRecord, ARecordOfAnEarlierVersionInBase64StillOpens) {
    const Picture canvas = RandomPicture(16, 9, 8);
    const std::string earlier = EncodeBase64(canvas.bytes);
    EXPECT_TRUE(IsBase64PictureRecord(earlier));
    std::vector<uint8_t> back(canvas.bytes.size());
    ASSERT_TRUE(DecodePictureRecord(earlier, back));
    EXPECT_EQ(back, canvas.bytes);
    // The 576 bytes make whole Base64 groups of three. A buffer three bytes short is exactly one
    // group short, so no odd remainder gives the mismatch away.
    std::vector<uint8_t> smaller(canvas.bytes.size() - 3);
    EXPECT_FALSE(DecodePictureRecord(earlier, smaller));
}

TEST(PictureRecord, AThumbnailOpensOnlyAsTheThumbnailOfItsOwnSave) {
    const std::vector<uint8_t> pixels = RandomPicture(4, 4, 3).bytes;
    // 70,000 does not fit in 16 bits, so a count stored in two bytes would not come back.
    const std::string thumbnail = EncodeThumbnailRecord(pixels, 70'000);
    EXPECT_TRUE(IsThumbnailOf(thumbnail, 70'000));
    EXPECT_FALSE(IsThumbnailOf(thumbnail, 69'999)) << "made before the last save";
    // Adding 256 leaves the lowest byte unchanged, so comparing that byte alone would wrongly
    // accept this count.
    EXPECT_FALSE(IsThumbnailOf(thumbnail, 70'000 + 256));
    std::vector<uint8_t> back(pixels.size());
    ASSERT_TRUE(DecodeThumbnailRecord(thumbnail, 70'000, back));
    EXPECT_EQ(back, pixels);
    EXPECT_FALSE(DecodeThumbnailRecord(thumbnail, 1, back));
    std::vector<uint8_t> larger(pixels.size() + 4);
    EXPECT_FALSE(DecodeThumbnailRecord(thumbnail, 70'000, larger));
}

TEST(PictureRecord, AThumbnailAndARecordAreNeverTakenForEachOther) {
    const std::vector<uint8_t> pixels(16 * 4, 9);
    const std::string thumbnail = EncodeThumbnailRecord(pixels, 0);
    // This is the size a picture record of the same length would decode to, so the length gives no
    // ground for refusal and the tag has to.
    std::vector<uint8_t> asCanvas(thumbnail.size() - kRecordTagBytes);
    EXPECT_FALSE(DecodePictureRecord(thumbnail, asCanvas)) << "a thumbnail is no picture record";
    const std::string record = EncodePictureRecord(std::vector<uint8_t>(16 * 4 + 4, 9));
    std::vector<uint8_t> back(pixels.size());
    EXPECT_FALSE(IsThumbnailOf(record, 0)) << "a record is no thumbnail";
    EXPECT_FALSE(DecodeThumbnailRecord(record, 0, back));
    EXPECT_FALSE(DecodeThumbnailRecord(EncodeBase64(pixels), 0, back));
}

// The step past INT_MAX must be caught before adding, since signed overflow is undefined in C++.
// Both it and a negative count lead to 1, the same value as the first save.
TEST(PictureRecord, TheCountOfSavesGoesOnAndStartsAgainPastTheLargestInt) {
    EXPECT_EQ(NextSaves(0), 1);
    EXPECT_EQ(NextSaves(41), 42);
    EXPECT_EQ(NextSaves(INT_MAX), 1);
    EXPECT_EQ(NextSaves(-5), 1) << "a damaged count starts again";
}

// The thumbnail and the count of saves are found from the picture key alone, so a change to either
// suffix would cut existing entries off from their pictures.
TEST(PictureRecord, TheEntriesBesideAPictureAreItsKeyWithASuffixAndNoPictureKeyLooksLikeOne) {
    EXPECT_EQ(ThumbnailKeyOf("ColoringList3"), "ColoringList3.thumbnail");
    EXPECT_EQ(SavesKeyOf("ColoringList3"), "ColoringList3.saves");
    EXPECT_TRUE(IsThumbnailKey(ThumbnailKeyOf("PaintingList12")));
    EXPECT_FALSE(IsThumbnailKey("ColoringList3"));
    EXPECT_FALSE(IsThumbnailKey("0"));
}

} // namespace
} // namespace quillory
