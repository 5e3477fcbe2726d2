// The seeded random source: bounds of Range, repeatability, and an even spread.
#include <climits>
#include <gtest/gtest.h>
#include <vector>

#include "engine/SeededRandom.h"
#include "tests/engine/EngineTestKit.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

using namespace enginetest;

// The generator is taken by reference and advances with each draw, so a second call on the same
// source continues its sequence instead of repeating it. A count of 0 returns an empty vector and
// leaves the source untouched.
std::vector<int> Draws(RandomSource& random, int count, int min, int max) {
    std::vector<int> out;
    out.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.push_back(random.Range(min, max));
    }
    return out;
}

struct RangeCase {
    const char* name;
    int min;
    int max;
    friend void PrintTo(const RangeCase& c, std::ostream* os) {
        testing::PrintCase(os, c.name, testing::Field{"min", c.min}, testing::Field{"max", c.max});
    }
};

class RandomRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RandomRangeTest, StaysWithinMinInclusiveAndMaxExclusiveAndReachesBothEnds) {
    SeededRandom random(42);
    const auto [name, min, max] = GetParam();
    bool sawMin = false;
    bool sawTop = false;
    for (int value : Draws(random, 20000, min, max)) {
        // A fatal assertion ends the test at the first stray value, instead of reporting up to
        // 20000 of them.
        ASSERT_GE(value, min);
        ASSERT_LT(value, max);
        sawMin = sawMin || value == min;
        sawTop = sawTop || value == max - 1;
    }
    // Only a narrow range can be expected to hit both ends: 0 to 12 gives each value about 1667 of
    // the 20000 draws, while the Wide case has over four billion values. The width is taken in
    // long long because INT_MAX - INT_MIN overflows int.
    if (static_cast<long long>(max) - min <= 1000) {
        EXPECT_TRUE(sawMin);
        EXPECT_TRUE(sawTop);
    }
}

INSTANTIATE_TEST_SUITE_P(Ranges, RandomRangeTest,
                         ::testing::Values(RangeCase{"Palette", 0, 12}, RangeCase{"Negative", -7, -2},
                                           RangeCase{"AcrossZero", -3, 4}, RangeCase{"Two", 10, 12},
                                           RangeCase{"Wide", INT_MIN, INT_MAX}),
                         CaseName());

TEST(RandomTest, AnEmptyOrReversedRangeGivesMin) {
    SeededRandom random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
    // The narrowest range that is not empty: with max exclusive, 5 is its one value.
    EXPECT_EQ(random.Range(5, 6), 5);
}

TEST(RandomTest, TheSameSeedGivesTheSameSequenceAndAnotherSeedAnother) {
    SeededRandom a(2024);
    SeededRandom b(2024);
    SeededRandom c(2025);
    const std::vector<int> first = Draws(a, 1000, 0, 1000000);
    EXPECT_EQ(first, Draws(b, 1000, 0, 1000000));
    EXPECT_NE(first, Draws(c, 1000, 0, 1000000));
}

// The brushes draw their coins in bulk; scripted sessions stay byte-identical only if a bulk draw
// is the very same numbers, and leaves the very same state, as one Range(0, 2) call per coin.
TEST(RandomTest, FlippedCoinsAreTheDrawsOfRangeZeroTwoAndLeaveTheSameState) {
    SeededRandom bulk(20240611);
    SeededRandom single(20240611);
    // Both generators live through all the rounds, so a bulk draw that used up too many or too few
    // numbers would also upset the rounds after it. The count of 0 checks that an empty buffer
    // consumes nothing.
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{256}, size_t{3}}) {
        // No coin can be 9, so an element that FlipCoins left unwritten fails the comparison.
        std::vector<uint8_t> coins(count, 9);
        bulk.FlipCoins(coins);
        const std::vector<int> expected = Draws(single, static_cast<int>(count), 0, 2);
        EXPECT_EQ(std::vector<int>(coins.begin(), coins.end()), expected) << count << " coins";
    }
    // No round follows the last three coins, so these draws compare the state they left, over a
    // range other than the coins'.
    EXPECT_EQ(Draws(bulk, 100, -5, 1000), Draws(single, 100, -5, 1000));
}

TEST(RandomTest, EveryValueOfASmallRangeComesUpAboutEquallyOften) {
    SeededRandom random(7);
    constexpr int kValues = 6;
    constexpr int kDraws = 60000;
    std::vector<int> counts(kValues, 0);
    for (int value : Draws(random, kDraws, 0, kValues)) {
        // The value is used as an index unchecked, which relies on Range staying within 0 to 5.
        ++counts[static_cast<size_t>(value)];
    }
    // Chi-square with 5 degrees of freedom: 20.5 is exceeded by chance once in a thousand runs.
    double chiSquare = 0.0;
    for (int count : counts) {
        // 60000 draws over 6 values makes 10000 expected for each. A count of 10100 then adds 100
        // * 100 / 10000 = 1 to the sum.
        const double expected = kDraws / double{kValues};
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.5) << counts[0] << " " << counts[1] << " " << counts[2] << " " << counts[3] << " "
                               << counts[4] << " " << counts[5];
}

// The engines differ only in the third setting, so that alone must decide the draws.
TEST(RandomTest, TheEnginesRandomSourceFollowsTheConfiguredSeed) {
    Engine first({16, 16, 99});
    Engine second({16, 16, 99});
    Engine other({16, 16, 100});
    const std::vector<int> draws = Draws(*first.GetServices().random, 50, 0, 1000);
    EXPECT_EQ(draws, Draws(*second.GetServices().random, 50, 0, 1000));
    EXPECT_NE(draws, Draws(*other.GetServices().random, 50, 0, 1000));
}

} // namespace
} // namespace quillory
