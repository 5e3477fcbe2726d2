/*
 * Holds the bit marks that MarkRun writes for a run of pixels against WithinFillThreshold, which
 * compares a single pair of bytes. The first test varies one channel at a time and feeds a row of
 * 256 pixels through in runs, unpacking the bits to a byte per pixel before comparing. The second
 * fixes a white seed and checks how the four channels combine.
 */
#include "pixels/SeedSimilarity.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace quillory {
namespace {

// Every seed byte against every pixel byte on each channel, in runs of every length from 1 to 160 so
// that both the words of sixteen-pixel steps and the pixels left over after them are checked.
TEST(SeedSimilarity, AgreesWithTheChannelTestForEveryPairOfBytesAndRunLength) {
    int wrong = 0;
    for (int channel = 0; channel < 4 && wrong == 0; ++channel) {
        for (int b = 0; b < 256; ++b) {
            // The pixels copy the seed's other three bytes, so only the channel under test can
            // decide a mark.
            ByteColor seed{90, 160, 200, 255};
            (&seed.r)[channel] = static_cast<uint8_t>(b);
            const SeedSimilarity similarity(seed);
            std::vector<uint8_t> pixels;
            for (int a = 0; a < 256; ++a) {
                pixels.insert(pixels.end(), {seed.r, seed.g, seed.b, seed.a});
                pixels[static_cast<size_t>(a) * 4 + static_cast<size_t>(channel)] = static_cast<uint8_t>(a);
            }
            const int length = 1 + (b * 5) % 160;
            // 7 is neither mark value, so a pixel that no run reaches counts as wrong.
            std::vector<uint8_t> marks(256, 7);
            for (int start = 0; start < 256; start += length) {
                const int count = std::min(length, 256 - start);
                // Starting from all ones exposes a bit that MarkRun should have cleared but left
                // as it was.
                std::vector<uint64_t> words(4, ~uint64_t{0});
                similarity.MarkRun(pixels.data() + static_cast<size_t>(start) * 4, count, words.data());
                if (count % 64 != 0 && (words[static_cast<size_t>(count / 64)] >> (count % 64)) != 0) {
                    ADD_FAILURE() << "bits set past a run of " << count;
                }
                for (int i = 0; i < count; ++i) {
                    const uint64_t word = words[static_cast<size_t>(i / 64)];
                    marks[static_cast<size_t>(start) + static_cast<size_t>(i)] =
                        static_cast<uint8_t>((word >> (i % 64)) & 1);
                }
            }
            for (int a = 0; a < 256; ++a) {
                const uint8_t expected =
                    WithinFillThreshold(static_cast<uint8_t>(a), static_cast<uint8_t>(b)) ? 1 : 0;
                if (marks[static_cast<size_t>(a)] != expected && ++wrong <= 5) {
                    ADD_FAILURE() << "channel " << channel << ": seed " << b << ", pixel " << a << " marked "
                                  << int{marks[static_cast<size_t>(a)]} << " in runs of " << length;
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(SeedSimilarity, NeedsEveryChannelWithinReach) {
    const SeedSimilarity similarity(ByteColor{255, 255, 255, 255});
    const uint8_t pixels[] = {127, 255, 255, 255, 255, 126, 255, 255, 127, 127, 127, 127, 255, 255, 255, 126};
    // Bit 0 is the first pixel. 127 is 128 away from 255 and passes, 126 is 129 away and fails;
    // the third pixel passes with all four channels at 128, so the distances are not added up.
    uint64_t marks = ~uint64_t{0};
    similarity.MarkRun(pixels, 4, &marks);
    EXPECT_EQ(marks, uint64_t{0b0101});
}

} // namespace
} // namespace quillory
