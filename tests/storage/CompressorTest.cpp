// The Compressor contract, for both codecs behind it: zstd for stored values, LZ4 for the undo
// tiles. What comes back is exactly what went in, and a block that is not the one stored is refused.
#include <gtest/gtest.h>

#include "backend/services/Lz4Compressor.h"
#include "backend/services/ZstdCompressor.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

template <typename Codec> class CompressorContract : public ::testing::Test {
protected:
    Codec codec;
};

struct CodecNames {
    template <typename Codec> static std::string GetName(int) {
        return std::is_same_v<Codec, ZstdCompressor> ? "Zstd" : "Lz4";
    }
};

using Codecs = ::testing::Types<ZstdCompressor, Lz4Compressor>;
TYPED_TEST_SUITE(CompressorContract, Codecs, CodecNames);

TYPED_TEST(CompressorContract, RoundTripsEmptyOddSizedAndTileSizedBlocks) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{7}, size_t{48} * 48 * 4, size_t{100'003}}) {
        const std::vector<uint8_t> data = samples::RandomBytes(size, uint32_t(size));
        const std::vector<uint8_t> block = this->codec.Compress(data);
        std::vector<uint8_t> back(size, 0xAA);
        ASSERT_TRUE(this->codec.Decompress(block, back)) << size << " bytes";
        EXPECT_TRUE(testing::SameBytes(data, back)) << size << " bytes";
    }
}

TYPED_TEST(CompressorContract, RefusesADestinationOfAnotherSize) {
    const std::vector<uint8_t> block = this->codec.Compress(samples::RandomBytes(64, 1));
    std::vector<uint8_t> shorter(63);
    std::vector<uint8_t> longer(65);
    EXPECT_FALSE(this->codec.Decompress(block, shorter));
    EXPECT_FALSE(this->codec.Decompress(block, longer));
}

TYPED_TEST(CompressorContract, RefusesBytesThatAreNoBlock) {
    std::vector<uint8_t> destination(64);
    EXPECT_FALSE(this->codec.Decompress(samples::RandomBytes(40, 2), destination));
    EXPECT_FALSE(this->codec.Decompress({}, destination));
}

TYPED_TEST(CompressorContract, RefusesABlockCutShort) {
    const std::vector<uint8_t> data = samples::FewStrokes().pixels;
    std::vector<uint8_t> block = this->codec.Compress(data);
    block.resize(block.size() / 2);
    std::vector<uint8_t> back(data.size());
    EXPECT_FALSE(this->codec.Decompress(block, back));
}

TYPED_TEST(CompressorContract, ReturnsABlockWithoutSpareCapacity) {
    // Snapshots are budgeted by their size; a block carrying the worst-case bound as capacity would
    // hold a whole canvas of memory behind a few KB.
    const std::vector<uint8_t> block = this->codec.Compress(samples::Sheet{}.pixels);
    EXPECT_LT(block.capacity(), size_t{16384});
    EXPECT_EQ(block.capacity(), block.size());
}

} // namespace
} // namespace quillory
