// The span fill against the plain breadth-first reference on many random boards: outlines of
// lines and blobs, canvases of near-threshold colours, random seeds and paint colours (the seed's
// own colour among them, to reach the already-filled stop), each decision buffer and each write.
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <string>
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

// Colours a few steps either side of the threshold from each other, so similarity is often close.
const Rgba kShades[] = {{255, 255, 255, 255}, {127, 255, 255, 255}, {126, 255, 255, 255},
                        {0, 0, 0, 255},       {0, 0, 0, 0},         {128, 128, 128, 128},
                        {255, 0, 0, 255},     {0, 129, 0, 127},     {200, 200, 200, 70}};

struct RandomBoard {
    std::mt19937 random;

    explicit RandomBoard(unsigned seed) : random(seed) {}

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    Rgba Shade() { return kShades[Uniform(0, static_cast<int>(std::size(kShades)) - 1)]; }

    // Rectangles, straight and staircase lines over a background: regions with holes, corridors,
    // diagonal corners and one-pixel pockets.
    Picture Board(int width, int height) {
        Picture picture = Flat(width, height, Shade());
        const int strokes = Uniform(0, 12);
        for (int s = 0; s < strokes; ++s) {
            const Rgba color = Shade();
            int x = Uniform(0, width - 1);
            int y = Uniform(0, height - 1);
            const int kind = Uniform(0, 2);
            if (kind == 0) { // a rectangle
                const int x1 = std::min(width - 1, x + Uniform(0, width / 2));
                const int y1 = std::min(height - 1, y + Uniform(0, height / 2));
                for (int ry = y; ry <= y1; ++ry) {
                    for (int rx = x; rx <= x1; ++rx) {
                        picture.Set(rx, ry, color);
                    }
                }
                continue;
            }
            // A walk of one-pixel steps: straight along an axis, or a staircase touching at corners.
            const int sx = Uniform(0, 1) * 2 - 1;
            const int sy = Uniform(0, 1) * 2 - 1;
            const bool horizontal = Uniform(0, 1) == 1;
            for (int step = Uniform(1, width + height); step > 0 && picture.View().Contains(x, y); --step) {
                picture.Set(x, y, color);
                if (kind == 2 || horizontal) {
                    x += sx;
                }
                if (kind == 2 || !horizontal) {
                    y += sy;
                }
            }
        }
        const int specks = Uniform(0, width * height / 8);
        for (int s = 0; s < specks; ++s) {
            picture.Set(Uniform(0, width - 1), Uniform(0, height - 1), Shade());
        }
        return picture;
    }

    std::vector<uint8_t> Bytes(size_t count) {
        std::vector<uint8_t> bytes(count);
        for (auto& b : bytes) {
            b = static_cast<uint8_t>(Uniform(0, 255));
        }
        return bytes;
    }
};

enum class Decider { Canvas, Outline };

std::string Describe(int trial, Decider decider, ReferenceWrite write, int x, int y, const Picture& canvas) {
    return "trial " + std::to_string(trial) +
           (decider == Decider::Canvas ? ", canvas decides" : ", outline decides") +
           (write == ReferenceWrite::Color     ? ", solid"
            : write == ReferenceWrite::Pattern ? ", pattern"
                                               : ", lock search") +
           ", seed (" + std::to_string(x) + ", " + std::to_string(y) + ") on " +
           std::to_string(canvas.width) + "x" + std::to_string(canvas.height);
}

// What the trials of a run met, so that a run can show its boards reached every outcome.
struct Outcomes {
    int failures = 0;
    int stops = 0;
    int lonelySeeds = 0;
    int wideRegions = 0;
};

// Fills one random board of the given size with the fill and with the reference, and compares
// the canvases and the lock masks.
void Trial(FloodFill& fill, RandomBoard& board, int trial, int width, int height, Outcomes& met) {
    const Picture canvas = board.Board(width, height);
    const Picture outline = board.Board(width, height);
    const auto decider = board.Uniform(0, 1) == 0 ? Decider::Canvas : Decider::Outline;
    const auto write = static_cast<ReferenceWrite>(board.Uniform(0, decider == Decider::Outline ? 2 : 1));
    const int x = board.Uniform(0, width - 1);
    const int y = board.Uniform(0, height - 1);
    const Picture& decision = decider == Decider::Canvas ? canvas : outline;
    const Rgba paint = board.Uniform(0, 3) == 0 ? decision.At(x, y) : board.Shade();
    const ByteColor paintColor{paint.r, paint.g, paint.b, paint.a};
    const int patternWidth = board.Uniform(1, 4);
    const int patternHeight = board.Uniform(1, 4);
    const std::vector<uint8_t> patternBytes =
        board.Bytes(static_cast<size_t>(patternWidth * patternHeight) * 4);
    const PatternView pattern = PatternView::FromColumns(patternBytes, patternWidth, patternHeight);
    const std::vector<uint8_t> oldLock = board.Bytes(canvas.bytes.size());

    Picture expected = canvas;
    std::vector<uint8_t> expectedLock = oldLock;
    ReferenceFill reference{decider == Decider::Canvas ? expected.bytes.data() : outline.bytes.data(),
                            &expected.bytes,
                            &expectedLock,
                            width,
                            height,
                            write,
                            write == ReferenceWrite::Color ? ReferenceStop::WhenSeedHasTheColor
                                                           : ReferenceStop::Never,
                            paintColor,
                            pattern,
                            board.Uniform(0, 1) == 1};
    reference.Run(x, y);

    Picture actual = canvas;
    std::vector<uint8_t> actualLock = oldLock;
    const ConstPictureView decides = decider == Decider::Canvas ? actual.View() : outline.View();
    switch (write) {
    case ReferenceWrite::Color:
        fill.FillSolid(decides, x, y, actual.View(), paintColor, actualLock);
        break;
    case ReferenceWrite::Pattern:
        fill.FillPattern(decides, x, y, actual.View(), pattern, actualLock);
        break;
    case ReferenceWrite::Nothing:
        fill.MarkRegion(decides, x, y, actualLock);
        break;
    }

    const bool stopped = write == ReferenceWrite::Color && paint == decision.At(x, y);
    met.stops += stopped ? 1 : 0;
    met.lonelySeeds += !stopped && fill.RegionPixels() == 0 ? 1 : 0;
    met.wideRegions += !stopped && fill.RegionPixels() >= 50 ? 1 : 0;
    const bool canvasSame = actual.bytes == expected.bytes;
    const bool lockSame = actualLock == expectedLock;
    if (!canvasSame || !lockSame) {
        ++met.failures;
        ADD_FAILURE() << Describe(trial, decider, write, x, y, canvas) << "\n"
                      << (canvasSame ? "" : SamePicture(actual, expected).message()) << "\n"
                      << (lockSame ? ""
                                   : SamePicture(Picture{width, height, actualLock},
                                                 Picture{width, height, expectedLock}, kLock)
                                         .message());
    }
}

TEST(FloodFillAgainstReference, SameCanvasAndLockMaskOnRandomBoards) {
    FloodFill fill; // one workspace for every trial, as the board keeps it
    RandomBoard board(20240611);
    Outcomes met;
    for (int trial = 0; trial < 4000 && met.failures < 3; ++trial) {
        const int width = board.Uniform(1, 40);
        const int height = board.Uniform(1, 30);
        Trial(fill, board, trial, width, height, met);
    }
    // The boards must reach every outcome often enough to mean something.
    EXPECT_GT(met.stops, 200);
    EXPECT_GT(met.lonelySeeds, 100);
    EXPECT_GT(met.wideRegions, 1000);
}

// Rows of several words and blocks: widths at and beside the fill's word (64) and block (128)
// sizes and between them, so runs cross and end on those edges and wide regions work out whole
// rows at once.
TEST(FloodFillAgainstReference, SameCanvasAndLockMaskOnWideRandomBoards) {
    constexpr int kEdges[] = {63, 64, 65, 127, 128, 129, 191, 192, 255, 256, 257, 320};
    FloodFill fill;
    RandomBoard board(20261225);
    Outcomes met;
    for (int trial = 0; trial < 3000 && met.failures < 3; ++trial) {
        const int width = board.Uniform(0, 1) == 0 ? kEdges[board.Uniform(0, std::size(kEdges) - 1)]
                                                   : board.Uniform(41, 320);
        const int height = board.Uniform(1, 48);
        Trial(fill, board, trial, width, height, met);
    }
    EXPECT_GT(met.stops, 100);
    EXPECT_GT(met.wideRegions, 1000);
}

} // namespace
} // namespace quillory
