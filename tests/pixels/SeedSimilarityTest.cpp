#include "pixels/SeedSimilarity.h"

#include <gtest/gtest.h>
#include <vector>

namespace quillory {
namespace {

// Every seed byte against every pixel byte on each channel, in runs of every length from 1 to 40 so
// that both the sixteen-pixel steps and the pixels left over after them are checked.
TEST(SeedSimilarity, AgreesWithTheChannelTestForEveryPairOfBytesAndRunLength) {
    int wrong = 0;
    for (int channel = 0; channel < 4 && wrong == 0; ++channel) {
        for (int b = 0; b < 256; ++b) {
            ByteColor seed{90, 160, 200, 255};
            (&seed.r)[channel] = static_cast<uint8_t>(b);
            const SeedSimilarity similarity(seed);
            std::vector<uint8_t> pixels;
            for (int a = 0; a < 256; ++a) {
                pixels.insert(pixels.end(), {seed.r, seed.g, seed.b, seed.a});
                pixels[static_cast<size_t>(a) * 4 + static_cast<size_t>(channel)] = static_cast<uint8_t>(a);
            }
            const int length = 1 + b % 40;
            std::vector<uint8_t> marks(256, 7);
            for (int start = 0; start < 256; start += length) {
                const int count = std::min(length, 256 - start);
                similarity.MarkRun(pixels.data() + static_cast<size_t>(start) * 4, count,
                                   marks.data() + start);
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
    uint8_t marks[4] = {};
    similarity.MarkRun(pixels, 4, marks);
    EXPECT_EQ((std::vector<int>{marks[0], marks[1], marks[2], marks[3]}), (std::vector<int>{1, 0, 1, 0}));
}

} // namespace
} // namespace quillory
