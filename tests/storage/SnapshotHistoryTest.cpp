/*
 * Checks that a snapshot history returns canvases byte for byte, counts the bytes it holds and
 * forgets snapshots in the right order. Each test builds a compressor first and hands it to the
 * history, so the choice of compressor decides what is tested. Real zstd serves the round trips
 * and the size limit, a compressor that copies makes costs exact for the budget tests, and one
 * that spoils its blocks shows how a failed read behaves. The budget tests use 2 x 2 canvases
 * filled with one number, so reading back the numbers shows which snapshots are left.
 */
#include "pixels/SnapshotHistory.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "backend/services/ZstdCompressor.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::SameBytes;

struct CanvasCase {
    std::string name;
    int width;
    int height;
    // Must hold width * height * 4 bytes, as the history is built from the width and height alone.
    std::vector<uint8_t> pixels;
};
void PrintTo(const CanvasCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"width", c.width});
}

// Fixed seeds make the noise the same in each run. With tiles of 48 pixels, 100 x 70 is 2 x 48 + 4
// by 48 + 22, so both edges have narrower tiles, and 3 x 3 is less than one full tile.
std::vector<CanvasCase> CanvasCases() {
    return {
        {"White", samples::kSheetWidth, samples::kSheetHeight, samples::Sheet{}.pixels},
        {"FewStrokes", samples::kSheetWidth, samples::kSheetHeight, samples::FewStrokes().pixels},
        {"BusyPicture", samples::kSheetWidth, samples::kSheetHeight, samples::BusyPicture().pixels},
        {"RandomBytes", samples::kSheetWidth, samples::kSheetHeight,
         samples::RandomBytes(samples::kSheetBytes, 3)},
        {"Tiny3x3", 3, 3, samples::RandomBytes(size_t{3} * 3 * 4, 5)},
        {"EdgeTilesNarrower", 100, 70, samples::RandomBytes(size_t{100} * 70 * 4, 6)},
    };
}

class HistoryRoundTrip : public ::testing::TestWithParam<CanvasCase> {};

TEST_P(HistoryRoundTrip, CopyOutGivesBackTheExactCanvas) {
    ZstdCompressor zstd;
    const CanvasCase& sample = GetParam();
    SnapshotHistory history(zstd, sample.width, sample.height);
    history.Append(sample.pixels);
    // CopyOut needs a canvas of exactly the right size. Starting from zeros makes a pixel it did
    // not write stand out against the white sheets.
    std::vector<uint8_t> canvas(sample.pixels.size(), 0);
    ASSERT_TRUE(history.CopyOut(0, canvas));
    EXPECT_TRUE(SameBytes(sample.pixels, canvas, sample.width));
}

INSTANTIATE_TEST_SUITE_P(Canvases, HistoryRoundTrip, ::testing::ValuesIn(CanvasCases()), CaseName());

// The strokes pile up on one sheet, so each snapshot differs from the one before by a single
// stroke, and a copy of each is kept to compare with.
TEST(SnapshotHistory, EverySnapshotOfAPaintingSessionComesBackAsItWas) {
    ZstdCompressor zstd;
    SnapshotHistory history(zstd, samples::kSheetWidth, samples::kSheetHeight);
    samples::Sheet sheet;
    std::mt19937 random(21);
    std::vector<std::vector<uint8_t>> expected;
    for (int stroke = 0; stroke < 12; ++stroke) {
        samples::PaintStroke(sheet, random);
        history.Append(sheet.pixels);
        expected.push_back(sheet.pixels);
    }
    std::vector<uint8_t> canvas(samples::kSheetBytes);
    // Reading goes from newest to oldest, against the order of storing. The canvas then holds a
    // later picture when a snapshot is copied out, so leftovers of it would show as differences.
    for (int i = history.Count() - 1; i >= 0; --i) {
        ASSERT_TRUE(history.CopyOut(i, canvas)) << "snapshot " << i;
        EXPECT_TRUE(SameBytes(expected[size_t(i)], canvas, samples::kSheetWidth)) << "snapshot " << i;
    }
}

TEST(SnapshotHistory, ARealisticSnapshotIsStoredInAFewKilobytes) {
    ZstdCompressor zstd;
    SnapshotHistory history(zstd, samples::kSheetWidth, samples::kSheetHeight);
    history.Append(samples::FewStrokes().pixels);
    // The limit is 16 x 1024 = 16,384 bytes for the whole history, bookkeeping included.
    EXPECT_LT(history.StoredBytes(), size_t{16} << 10)
        << "raw canvas is " << samples::kSheetBytes << " bytes";
}

// Stores blocks as they are, so every snapshot costs exactly its canvas size against the budget.
class StoredAsIs : public Compressor {
public:
    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override {
        return {data.begin(), data.end()};
    }
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override {
        // A block of another length is refused before the copy, which would otherwise run past the
        // destination or leave part of it unfilled.
        if (block.size() != destination.size()) {
            return false;
        }
        std::copy(block.begin(), block.end(), destination.begin());
        return true;
    }
};

// 2 x 2 pixels at 4 bytes each.
constexpr size_t kTinyBytes = 16;
constexpr int kTinyWidth = 2; // 2 x 2 pixels: one tile
constexpr int kTinyHeight = 2;

// What one tiny snapshot holds stored as is: its bytes and the bookkeeping of its one tile.
size_t TinySnapshotBytes() {
    StoredAsIs asIs;
    SnapshotHistory history(asIs, kTinyWidth, kTinyHeight);
    history.Append(std::vector<uint8_t>(kTinyBytes));
    return history.StoredBytes();
}

// A tiny canvas whose every byte is the snapshot's number, so a restored one names itself.
std::vector<uint8_t> Numbered(int number) {
    return std::vector<uint8_t>(kTinyBytes, uint8_t(number));
}

// Gives -1 when the snapshot cannot be read, a value no byte can have, so a failure cannot pass
// for a number.
int NumberOf(SnapshotHistory& history, int index) {
    std::vector<uint8_t> canvas(kTinyBytes);
    return history.CopyOut(index, canvas) ? canvas[0] : -1;
}

// Lists the snapshots from oldest to newest.
std::vector<int> Numbers(SnapshotHistory& history) {
    std::vector<int> numbers;
    numbers.reserve(static_cast<size_t>(history.Count()));
    for (int i = 0; i < history.Count(); ++i) {
        numbers.push_back(NumberOf(history, i));
    }
    return numbers;
}

TEST(SnapshotHistory, RemoveNewestForgetsTheUndoneSnapshotsAndTheirBytes) {
    StoredAsIs asIs;
    SnapshotHistory history(asIs, kTinyWidth, kTinyHeight);
    for (int n = 0; n < 5; ++n) {
        history.Append(Numbered(n));
    }
    // With a unit of zero the byte checks below would hold even if nothing were counted.
    ASSERT_GE(TinySnapshotBytes(), kTinyBytes);
    history.RemoveNewest(2);
    EXPECT_EQ(Numbers(history), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(history.StoredBytes(), 3 * TinySnapshotBytes());
    // Removing none is allowed and changes nothing: the next snapshot lands behind 2, giving four
    // units in all.
    history.RemoveNewest(0);
    history.Append(Numbered(9));
    EXPECT_EQ(Numbers(history), (std::vector<int>{0, 1, 2, 9}));
    EXPECT_EQ(history.StoredBytes(), 4 * TinySnapshotBytes());
}

struct TrimCase {
    std::string name;
    int count; // snapshots 0 .. count-1, one unit each
    // In units of one tiny snapshot (TinySnapshotBytes), less `bytesUnder`.
    size_t budgetSnapshots;
    // Taken off the product to land just below a whole number of units. It has to stay 0 when
    // budgetSnapshots is 0, or the unsigned subtraction would wrap to a huge budget.
    size_t bytesUnder;
    // The index before the trim, counted from the oldest.
    int currentIndex;
    int dropped; // expected
    std::vector<int> left;
};
void PrintTo(const TrimCase& c, std::ostream* out) {
    testing::PrintCase(
        out, c.name, testing::Field{"count", c.count}, testing::Field{"budgetSnapshots", c.budgetSnapshots},
        testing::Field{"bytesUnder", c.bytesUnder}, testing::Field{"currentIndex", c.currentIndex},
        testing::Field{"dropped", c.dropped}, testing::Field{"left", c.left});
}

class HistoryTrim : public ::testing::TestWithParam<TrimCase> {};

TEST_P(HistoryTrim, DropsOldestFirstButNeverTheCurrentNorTheLast) {
    const TrimCase& c = GetParam();
    StoredAsIs asIs;
    SnapshotHistory history(asIs, kTinyWidth, kTinyHeight,
                            c.budgetSnapshots * TinySnapshotBytes() - c.bytesUnder);
    for (int n = 0; n < c.count; ++n) {
        history.Append(Numbered(n));
    }
    // How many snapshots are newer than the current one. For 6 snapshots with current 2 this is 3;
    // the trim drops 0 and 1, leaving 4, and 4 - 1 - 3 = 0 is where number 2 now sits.
    const int redoIndex = c.count - 1 - c.currentIndex;
    // The appends above may go over the budget, and the expected number dropped is what this one
    // call returns.
    EXPECT_EQ(history.TrimToBudget(c.currentIndex), c.dropped);
    EXPECT_EQ(Numbers(history), c.left);
    EXPECT_EQ(history.StoredBytes(), c.left.size() * TinySnapshotBytes());
    // The board keeps its redo index: counted from the end, it still finds the current snapshot.
    EXPECT_EQ(NumberOf(history, history.Count() - 1 - redoIndex), c.currentIndex);
}

// Three units fit of six, so three go; one byte less than four units costs one snapshot. A budget
// of one unit calls for five to go, but with current 2 the trim stops after two, even though it is
// still over budget.
INSTANTIATE_TEST_SUITE_P(Budgets, HistoryTrim,
                         ::testing::Values(TrimCase{"UnderBudgetKeepsAll", 3, 4, 0, 2, 0, {0, 1, 2}},
                                           TrimCase{"ExactlyAtBudgetKeepsAll", 4, 4, 0, 3, 0, {0, 1, 2, 3}},
                                           TrimCase{"OverBudgetDropsOldest", 6, 3, 0, 5, 3, {3, 4, 5}},
                                           TrimCase{"OneByteOverDropsOne", 4, 4, 1, 3, 1, {1, 2, 3}},
                                           TrimCase{"StopsAtCurrentAfterUndos", 6, 1, 0, 2, 2, {2, 3, 4, 5}},
                                           TrimCase{
                                               "CurrentIsOldestDropsNothing", 4, 0, 0, 0, 0, {0, 1, 2, 3}},
                                           TrimCase{"ZeroBudgetKeepsTheCurrentNewest", 4, 0, 0, 3, 3, {3}},
                                           TrimCase{"NeverTheLastOne", 1, 0, 0, 0, 0, {0}}),
                         CaseName());

// Hands out real zstd blocks, spoiled in one way, to see that CopyOut notices.
class Spoiling : public Compressor {
public:
    enum class Damage { FlipMiddleByte, CutLastByte, TrailingByte, FlipChecksum };
    explicit Spoiling(Damage damage) : damage_(damage) {}
    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override {
        std::vector<uint8_t> block = zstd_.Compress(data);
        switch (damage_) {
        case Damage::FlipMiddleByte:
            // Xor with a set bit is sure to change the byte while the length stays the same. A
            // zstd frame has a header even for empty input, so there is a byte to change here and
            // one to remove below.
            block[block.size() / 2] ^= 0x20;
            break;
        case Damage::CutLastByte:
            block.pop_back();
            break;
        case Damage::TrailingByte:
            // The frame itself stays whole, so this is only noticed if the block's full length is
            // checked.
            block.push_back(0);
            break;
        case Damage::FlipChecksum:
            block.back() ^= 0x01;
            break;
        }
        return block;
    }
    // Reading passes straight through: the damage lies in what was stored, and noticing it is left
    // to zstd and the history.
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override {
        return zstd_.Decompress(block, destination);
    }

private:
    Damage damage_;
    ZstdCompressor zstd_;
};

struct DamageCase {
    std::string name;
    Spoiling::Damage damage;
};
void PrintTo(const DamageCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

class HistoryDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(HistoryDamage, ADamagedBlockReportsFalseAndLeavesTheCanvasAlone) {
    Spoiling spoiling(GetParam().damage);
    SnapshotHistory history(spoiling, samples::kSheetWidth, samples::kSheetHeight);
    history.Append(samples::FewStrokes().pixels);
    // Noise unlike the stored picture, so that even a partly written canvas would differ from it.
    const std::vector<uint8_t> before = samples::RandomBytes(samples::kSheetBytes, 8);
    std::vector<uint8_t> canvas = before;
    EXPECT_FALSE(history.CopyOut(0, canvas));
    EXPECT_TRUE(SameBytes(before, canvas, samples::kSheetWidth));
}

INSTANTIATE_TEST_SUITE_P(Damages, HistoryDamage,
                         ::testing::Values(DamageCase{"FlippedMiddleByte", Spoiling::Damage::FlipMiddleByte},
                                           DamageCase{"CutShort", Spoiling::Damage::CutLastByte},
                                           DamageCase{"TrailingGarbage", Spoiling::Damage::TrailingByte},
                                           DamageCase{"WrongChecksum", Spoiling::Damage::FlipChecksum}),
                         CaseName());

TEST(SnapshotHistory, CopyOutRefusesAnIndexOutOfRangeOrACanvasOfAnotherSize) {
    StoredAsIs asIs;
    SnapshotHistory history(asIs, kTinyWidth, kTinyHeight);
    history.Append(Numbered(4));
    // Filled with 7 while the snapshot holds 4, so a copy made in spite of the refusal would show.
    std::vector<uint8_t> canvas(kTinyBytes, 7);
    std::vector<uint8_t> larger(kTinyBytes + 4, 7);
    // With one snapshot only index 0 is valid, so -1 and 1 are the nearest wrong ones on either
    // side. The larger canvas is one pixel too long.
    EXPECT_FALSE(history.CopyOut(-1, canvas));
    EXPECT_FALSE(history.CopyOut(1, canvas));
    EXPECT_FALSE(history.CopyOut(0, larger));
    EXPECT_EQ(canvas, std::vector<uint8_t>(kTinyBytes, 7));
}

} // namespace
} // namespace quillory
