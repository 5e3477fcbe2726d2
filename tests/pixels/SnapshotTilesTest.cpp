// The history's tiles on tiny canvases written as rows: which tiles a stroke's snapshot takes
// anew, which an undo writes back, and that the pictures come back exact, edge tiles included.
// The canvases are 10 x 6 pixels cut into 4 x 4 tiles, so the right column of tiles is 2 pixels
// wide and the top row 2 pixels high:
//   tile 3 | tile 4 | tile 5      rows 4..5
//   tile 0 | tile 1 | tile 2      rows 0..3
//   x 0..3   x 4..7   x 8..9
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "pixels/SnapshotHistory.h"
#include "pixels/TouchedTiles.h"
#include "tests/support/CasePrinting.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::FromRows;
using pictures::Picture;
using pictures::SamePicture;

constexpr int kWidth = 10;
constexpr int kHeight = 6;
constexpr int kTile = 4;

std::string CaseName(const auto& instance) {
    return instance.param.name;
}

// Stores blocks as they are and notes the size of every block it compresses or decodes, so a test
// sees which tiles were worked on.
class NotingCompressor : public Compressor {
public:
    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override {
        compressed.push_back(data.size());
        return {data.begin(), data.end()};
    }
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override {
        decoded.push_back(destination.size());
        if (block.size() != destination.size()) {
            return false;
        }
        std::copy(block.begin(), block.end(), destination.begin());
        return true;
    }
    std::vector<size_t> compressed; // bytes of each tile, in order
    std::vector<size_t> decoded;
};

Picture White() {
    return FromRows({"..........", "..........", "..........", "..........", "..........", ".........."});
}

struct Area {
    int x0, y0, x1, y1; // canvas pixels, [x0, x1) x [y0, y1), as the board marks a dab
};

struct TileCase {
    std::string name;
    std::vector<std::string_view> painted; // the canvas after the stroke, top row first
    Area marked;
    std::vector<size_t> tileBytes; // what the stroke's snapshot compresses, tile by tile
};
void PrintTo(const TileCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"tileBytes", c.tileBytes});
}

class StrokeTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(StrokeTiles, TakeOnlyTheTouchedTilesAndGiveBothPicturesBack) {
    const TileCase& c = GetParam();
    NotingCompressor noting;
    SnapshotHistory history(noting, kWidth, kHeight, SnapshotHistory::kDefaultBudgetBytes, kTile);
    const Picture before = White();
    history.Append(before.bytes);
    EXPECT_TRUE(noting.compressed.empty()) << "a tile of one colour is kept as its colour";
    const size_t firstBytes = history.StoredBytes();

    const Picture after = FromRows(c.painted);
    TouchedTiles touched(history.Grid());
    touched.Mark(c.marked.x0, c.marked.y0, c.marked.x1, c.marked.y1);
    noting.compressed.clear();
    history.Append(after.bytes, touched);
    EXPECT_EQ(noting.compressed, c.tileBytes);
    size_t taken = 0;
    for (const size_t bytes : c.tileBytes) {
        taken += bytes;
    }
    EXPECT_GE(history.StoredBytes() - firstBytes, taken) << "the new tiles count against the budget";

    for (const auto& [index, expected] : {std::pair{0, &before}, std::pair{1, &after}}) {
        Picture canvas = pictures::Flat(kWidth, kHeight, {9, 9, 9, 9});
        ASSERT_TRUE(history.CopyOut(index, canvas.bytes));
        EXPECT_TRUE(SamePicture(canvas, *expected)) << "snapshot " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, StrokeTiles,
    ::testing::Values(
        TileCase{"OneTile",
                 {"..........", "..........", "..........", "..RR......", ".RR.......", ".........."},
                 {1, 1, 4, 3},
                 {64}},
        TileCase{"TwoTilesAcrossAColumnEdge",
                 {"..........", "..........", "..........", "...BB.....", "...BB.....", ".........."},
                 {3, 1, 5, 3},
                 {64, 64}},
        TileCase{"TwoTilesAcrossARowEdge",
                 {"..........", "....G.....", "....G.....", "..........", "..........", ".........."},
                 {4, 3, 5, 5},
                 {64, 32}},
        TileCase{"NarrowEdgeTileInTheCorner",
                 {".........Y", "........YY", "..........", "..........", "..........", ".........."},
                 {8, 4, 12, 8},
                 {16}},
        TileCase{"NarrowEdgeColumn",
                 {"..........", "..........", "..........", ".........M", ".........M", ".........M"},
                 {9, 0, 10, 3},
                 {32}}),
    [](const auto& p) { return CaseName(p); });

// Snapshot 0 white, snapshot 1 with red in tile 0, then green painted in tile 2 after it with no
// snapshot (a stroke that ended over a button).
struct UndoFixture {
    NotingCompressor noting;
    SnapshotHistory history{noting, kWidth, kHeight, SnapshotHistory::kDefaultBudgetBytes, kTile};
    TouchedTiles touched{history.Grid()};
    Picture canvas = White();

    UndoFixture() {
        history.Append(canvas.bytes);
        canvas =
            FromRows({"..........", "..........", "..........", "..........", ".R........", ".........."});
        touched.Mark(0, 0, 3, 3);
        history.Append(canvas.bytes, touched);
        touched.Clear();
        canvas =
            FromRows({"..........", "..........", "..........", "..........", ".R......G.", ".........."});
        touched.Mark(8, 0, 10, 3);
        noting.decoded.clear();
    }
};

TEST(SnapshotTiles, UndoWritesTheTilesThatDifferAndThosePaintedSince) {
    UndoFixture f;
    ASSERT_TRUE(f.history.Restore(0, f.canvas.bytes, 1, f.touched));
    // Tile 0 differs and tile 2 was painted since (its green is gone); both come back white, kept
    // as a colour, so nothing is decoded.
    EXPECT_TRUE(SamePicture(f.canvas, White()));
    EXPECT_TRUE(f.noting.decoded.empty());
}

TEST(SnapshotTiles, RedoFromAnUntouchedCanvasWritesOnlyTheStrokesTiles) {
    UndoFixture f;
    f.touched.Clear();
    f.canvas = White();
    ASSERT_TRUE(f.history.Restore(1, f.canvas.bytes, 0, f.touched));
    EXPECT_TRUE(SamePicture(f.canvas, FromRows({"..........", "..........", "..........", "..........",
                                                ".R........", ".........."})));
    EXPECT_EQ(f.noting.decoded, (std::vector<size_t>{64}));
}

TEST(SnapshotTiles, ForgettingTheOldestKeepsTheTilesTheNextOneShares) {
    // A budget of nothing forgets snapshot 0 at the first trim; snapshot 1 shares five of its six
    // tiles, which must stay.
    NotingCompressor noting;
    SnapshotHistory history(noting, kWidth, kHeight, 0, kTile);
    const Picture white = White();
    history.Append(white.bytes);
    const Picture red =
        FromRows({"..........", "..........", "..........", "..........", ".R........", ".........."});
    TouchedTiles touched(history.Grid());
    touched.Mark(0, 0, 3, 3);
    history.Append(red.bytes, touched);
    const size_t bothBytes = history.StoredBytes();
    EXPECT_EQ(history.TrimToBudget(1), 1);
    EXPECT_GT(history.StoredBytes(), bothBytes / 2) << "only the one tile of snapshot 0 alone is let go";
    Picture canvas = pictures::Flat(kWidth, kHeight, {9, 9, 9, 9});
    ASSERT_TRUE(history.CopyOut(0, canvas.bytes));
    EXPECT_TRUE(SamePicture(canvas, red));
}

std::vector<int> MarkedTiles(const TouchedTiles& touched) {
    std::vector<int> marked;
    for (int tile = 0; tile < touched.Grid().Count(); ++tile) {
        if (touched.Touched(tile)) {
            marked.push_back(tile);
        }
    }
    return marked;
}

struct MarkCase {
    std::string name;
    Area area;
    std::vector<int> tiles; // marked
};
void PrintTo(const MarkCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"tiles", c.tiles});
}

class TouchedMarks : public ::testing::TestWithParam<MarkCase> {};

TEST_P(TouchedMarks, MarkEveryTileTheAreaMeetsWithinTheCanvas) {
    TouchedTiles touched(TileGrid{kWidth, kHeight, kTile});
    touched.Mark(GetParam().area.x0, GetParam().area.y0, GetParam().area.x1, GetParam().area.y1);
    EXPECT_EQ(MarkedTiles(touched), GetParam().tiles);
    EXPECT_EQ(touched.Count(), static_cast<int>(GetParam().tiles.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Areas, TouchedMarks,
    ::testing::Values(MarkCase{"OnePixel", {5, 5, 6, 6}, {4}},
                      MarkCase{"EndsAreExclusive", {0, 0, 4, 4}, {0}},
                      MarkCase{"OnePastAnEdge", {0, 0, 5, 4}, {0, 1}},
                      MarkCase{"ReachesPastEveryEdge", {-20, -20, 40, 40}, {0, 1, 2, 3, 4, 5}},
                      MarkCase{"WhollyOffTheCanvas", {10, 0, 30, 6}, {}},
                      MarkCase{"Empty", {3, 3, 3, 5}, {}}),
    [](const auto& p) { return CaseName(p); });

struct RegionCase {
    std::string name;
    std::vector<std::string_view> lock; // '1' a region slot, top row first
    std::vector<int> tiles;             // marked
};
void PrintTo(const RegionCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"tiles", c.tiles});
}

class RegionMarks : public ::testing::TestWithParam<RegionCase> {};

TEST_P(RegionMarks, MarkTheTilesAFillsRegionMeets) {
    TouchedTiles touched(TileGrid{kWidth, kHeight, kTile});
    touched.MarkRegion(FromRows(GetParam().lock, pictures::kLock).bytes);
    EXPECT_EQ(MarkedTiles(touched), GetParam().tiles);
}

INSTANTIATE_TEST_SUITE_P(
    Regions, RegionMarks,
    ::testing::Values(
        RegionCase{
            "None", {"..........", "..........", "..........", "..........", "..........", ".........."}, {}},
        RegionCase{"OnePixelInTheNarrowCorner",
                   {".........1", "..........", "..........", "..........", "..........", ".........."},
                   {5}},
        RegionCase{"ARunAcrossTheBottom",
                   {"..........", "..........", "..........", "..........", "..........", "1111111111"},
                   {0, 1, 2}},
        RegionCase{"AColumnUpTheMiddle",
                   {".....1....", ".....1....", ".....1....", ".....1....", ".....1....", ".....1...."},
                   {1, 4}},
        RegionCase{"Everything",
                   {"1111111111", "1111111111", "1111111111", "1111111111", "1111111111", "1111111111"},
                   {0, 1, 2, 3, 4, 5}}),
    [](const auto& p) { return CaseName(p); });

TEST(RegionMarks, OnlyTheSlotsFirstByteCounts) {
    TouchedTiles touched(TileGrid{kWidth, kHeight, kTile});
    std::vector<uint8_t> lock(size_t{kWidth} * kHeight * 4, 0);
    for (size_t i = 1; i < lock.size(); i += 4) {
        lock[i] = lock[i + 1] = lock[i + 2] = 0xFF;
    }
    touched.MarkRegion(lock);
    EXPECT_EQ(touched.Count(), 0);
}

TEST(RegionMarks, ALockOfAnotherSizeMarksEverything) {
    TouchedTiles touched(TileGrid{kWidth, kHeight, kTile});
    touched.MarkRegion(std::vector<uint8_t>(16, 0));
    EXPECT_EQ(touched.Count(), 6);
}

} // namespace
} // namespace quillory
