// The span fill against the plain breadth-first reference on the narrow shapes its fast paths are
// for: mazes of one- and two-pixel corridors, combs of one-pixel teeth either way, on boards wide
// enough to cross the lazily prepared blocks, seeded in a corridor, in a wall and at the edges.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "pixels/FloodFill.h"
#include "tests/pixels/ReferenceFloodFill.h"
#include "tests/support/PictureRows.h"

namespace quillory {
namespace {

using pictures::Flat;
using pictures::kLock;
using pictures::Picture;
using pictures::Rgba;
using pictures::SamePicture;
using testing::ReferenceFill;
using testing::ReferenceStop;
using testing::ReferenceWrite;

constexpr Rgba kWall{0, 0, 0, 255};
constexpr Rgba kRoom{255, 255, 255, 255};

// A perfect maze of cells `corridor` pixels square with one-pixel walls, carved depth first.
Picture Maze(int width, int height, int corridor, std::mt19937& random) {
    Picture picture = Flat(width, height, kWall);
    const int pitch = corridor + 1;
    const int cols = (width - 1) / pitch;
    const int rows = (height - 1) / pitch;
    const auto clear = [&](int x0, int y0, int x1, int y1) {
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                picture.Set(x, y, kRoom);
            }
        }
    };
    std::vector<char> seen(static_cast<size_t>(cols * rows), 0);
    std::vector<std::pair<int, int>> path{{0, 0}};
    seen[0] = 1;
    clear(1, 1, corridor, corridor);
    while (!path.empty()) {
        const auto [c, r] = path.back();
        std::vector<std::pair<int, int>> next;
        for (const auto& [dc, dr] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            const int nc = c + dc;
            const int nr = r + dr;
            if (nc >= 0 && nr >= 0 && nc < cols && nr < rows &&
                seen[static_cast<size_t>(nr * cols + nc)] == 0) {
                next.emplace_back(nc, nr);
            }
        }
        if (next.empty()) {
            path.pop_back();
            continue;
        }
        const auto [nc, nr] = next[std::uniform_int_distribution<size_t>(0, next.size() - 1)(random)];
        seen[static_cast<size_t>(nr * cols + nc)] = 1;
        clear(1 + pitch * std::min(c, nc), 1 + pitch * std::min(r, nr), pitch * std::max(c, nc) + corridor,
              pitch * std::max(r, nr) + corridor);
        path.emplace_back(nc, nr);
    }
    return picture;
}

// One-pixel teeth two pixels apart hanging from a spine along the first row (or column), some
// of them broken off short.
Picture Comb(int width, int height, bool sideways, std::mt19937& random) {
    Picture picture = Flat(width, height, kWall);
    const int across = sideways ? height : width;
    const int along = sideways ? width : height;
    const auto set = [&](int a, int b) { sideways ? picture.Set(b, a, kRoom) : picture.Set(a, b, kRoom); };
    for (int a = 0; a < across; ++a) {
        set(a, 0);
    }
    for (int a = 0; a < across; a += 3) {
        const int length = std::uniform_int_distribution<int>(1, along - 1)(random);
        for (int b = 1; b < length; ++b) {
            set(a, b);
        }
    }
    return picture;
}

struct NarrowCase {
    std::string name;
    int width;
    int height;
    int shape; // 0, 1: maze of that corridor width less one; 2, 3: comb, sideways on 3
};

void PrintTo(const NarrowCase& c, std::ostream* out) {
    *out << c.name;
}

class NarrowShapes : public ::testing::TestWithParam<NarrowCase> {};

TEST_P(NarrowShapes, FillLikeTheReferenceFromEverySortOfSeed) {
    const NarrowCase& c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.width * 7919 + c.height * 31 + c.shape));
    FloodFill fill; // one workspace for every trial, as the board keeps it
    const PatternView noPattern{};
    const std::vector<uint8_t> patternBytes{10, 20, 30, 255, 40,  50,  60,  255,
                                            70, 80, 90, 255, 100, 110, 120, 0};
    const PatternView pattern = PatternView::FromColumns(patternBytes, 2, 2);
    for (int trial = 0; trial < 24; ++trial) {
        const Picture shape = c.shape < 2 ? Maze(c.width, c.height, c.shape + 1, random)
                                          : Comb(c.width, c.height, c.shape == 3, random);
        // Seeds: the corners, then anywhere (a wall seed fills the walls, which are narrow too).
        const int x =
            trial < 2 ? trial * (c.width - 1) : std::uniform_int_distribution<int>(0, c.width - 1)(random);
        const int y =
            trial < 2 ? trial * (c.height - 1) : std::uniform_int_distribution<int>(0, c.height - 1)(random);
        const bool canvasDecides = trial % 2 == 0;
        const auto write = static_cast<ReferenceWrite>(trial % 3);
        const Picture canvas = canvasDecides ? shape : Flat(c.width, c.height, {9, 9, 9, 9});
        const ByteColor paint{200, 10, 10, 255};
        const bool noPatternChosen = trial % 6 == 1; // a pattern fill before any pattern was picked
        const std::vector<uint8_t> oldLock(shape.bytes.size(), 7);

        Picture expected = canvas;
        std::vector<uint8_t> expectedLock = oldLock;
        const ReferenceFill reference{canvasDecides ? expected.bytes.data() : shape.bytes.data(),
                                      &expected.bytes,
                                      &expectedLock,
                                      c.width,
                                      c.height,
                                      noPatternChosen ? ReferenceWrite::Nothing : write,
                                      write == ReferenceWrite::Color ? ReferenceStop::WhenSeedHasTheColor
                                                                     : ReferenceStop::Never,
                                      paint,
                                      pattern,
                                      false};
        reference.Run(x, y);

        Picture actual = canvas;
        std::vector<uint8_t> actualLock = oldLock;
        const ConstPictureView decides = canvasDecides ? actual.View() : shape.View();
        if (write == ReferenceWrite::Color) {
            fill.FillSolid(decides, x, y, actual.View(), paint, actualLock);
        } else if (write == ReferenceWrite::Pattern) {
            fill.FillPattern(decides, x, y, actual.View(), noPatternChosen ? noPattern : pattern, actualLock);
        } else {
            fill.MarkRegion(decides, x, y, actualLock);
        }
        ASSERT_TRUE(SamePicture(actual, expected))
            << "trial " << trial << ", seed (" << x << ", " << y << ")";
        ASSERT_TRUE(SamePicture(Picture{c.width, c.height, actualLock},
                                Picture{c.width, c.height, expectedLock}, kLock))
            << "trial " << trial << ", seed (" << x << ", " << y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, NarrowShapes,
                         ::testing::Values(NarrowCase{"MazeOfTwoPixelCorridors", 301, 97, 1},
                                           NarrowCase{"MazeOfOnePixelCorridors", 260, 61, 0},
                                           NarrowCase{"CombOfUprightTeeth", 389, 53, 2},
                                           NarrowCase{"CombOfSidewaysTeeth", 300, 131, 3},
                                           NarrowCase{"NarrowerThanABlock", 37, 90, 1},
                                           // Rows of whole words of open pixels end on the guard
                                           // word, with no bits past the width to stop a run.
                                           NarrowCase{"MazeRowsOfWholeWords", 256, 61, 1},
                                           NarrowCase{"CombRowsOfWholeWords", 192, 53, 2}),
                         [](const auto& p) { return p.param.name; });

} // namespace
} // namespace quillory
