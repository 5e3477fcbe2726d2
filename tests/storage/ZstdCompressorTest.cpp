/*
 * Checks that a block decompresses back to the same bytes, and that Decompress returns false when
 * the destination is not exactly the content's length or the input is not a block.
 */
#include "backend/services/ZstdCompressor.h"

#include <gtest/gtest.h>

#include "tests/storage/TestSupport.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

TEST(ZstdCompressor, RoundTripsEmptyAndOddSizedBlocks) {
    ZstdCompressor zstd;
    for (const size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{100'003}}) {
        const std::vector<uint8_t> data = samples::RandomBytes(size, uint32_t(size));
        const std::vector<uint8_t> block = zstd.Compress(data);
        // Prefilled with 0xAA so that bytes Decompress leaves unwritten show up as differences.
        std::vector<uint8_t> back(size, 0xAA);
        ASSERT_TRUE(zstd.Decompress(block, back)) << size << " bytes";
        EXPECT_TRUE(testing::SameBytes(data, back)) << size << " bytes";
    }
}

TEST(ZstdCompressor, RefusesADestinationOfAnotherSize) {
    ZstdCompressor zstd;
    const std::vector<uint8_t> block = zstd.Compress(samples::RandomBytes(64, 1));
    std::vector<uint8_t> shorter(63);
    // One byte either side of the 64 compressed: a longer destination is refused as well, since
    // its last byte would stay unfilled.
    std::vector<uint8_t> longer(65);
    EXPECT_FALSE(zstd.Decompress(block, shorter));
    EXPECT_FALSE(zstd.Decompress(block, longer));
}

TEST(ZstdCompressor, RefusesBytesThatAreNoBlock) {
    ZstdCompressor zstd;
    std::vector<uint8_t> destination(64);
    EXPECT_FALSE(zstd.Decompress(samples::RandomBytes(40, 2), destination));
    EXPECT_FALSE(zstd.Decompress({}, destination));
}

TEST(ZstdCompressor, ReturnsABlockWithoutSpareCapacity) {
    // Snapshots are budgeted by their size; a block carrying the worst-case bound as capacity would
    // hold a whole canvas of memory behind a few KB.
    ZstdCompressor zstd;
    const std::vector<uint8_t> block = zstd.Compress(samples::Sheet{}.pixels);
    // Checks capacity because a vector that is only resized down keeps its allocation, which its
    // size would not show.
    EXPECT_LT(block.capacity(), size_t{4096});
}

} // namespace
} // namespace quillory
