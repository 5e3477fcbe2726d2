// Paint-bucket fills and the area-lock search over canvas-layout RGBA buffers. The region of a
// seed is the 4-connected set of pixels whose decision colour is within 128 of the seed's on each
// of R, G, B and A, judged on the decision buffer as it was before the fill (it may be the canvas
// being filled). A seed with no similar neighbour counts as an empty region: nothing is painted.
// The lock mask left behind holds 1 in the first byte of each region pixel's slot, 0 elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "pixels/ByteColor.h"
#include "pixels/PatternView.h"
#include "pixels/SeedSimilarity.h"
#include "platform/PictureView.h"

namespace quillory {

// One object is kept by the board and reused, so that a fill allocates nothing once its buffers
// have grown to the canvas size. The work is done span by span (whole runs of a row at a time).
// The decision picture (the canvas itself or the outline) has the canvas's size and layout, RGBA.
class FloodFill {
public:
    // Paints the region of (x, y) with `color` and leaves it in `lock`, unless the decision colour at
    // the seed already equals `color`: then nothing changes, the lock mask included.
    void FillSolid(const ConstPictureView& decision, int x, int y, const PictureView& canvas, ByteColor color,
                   std::vector<uint8_t>& lock);
    // Copies each region pixel's pattern texel into the canvas and leaves the region in `lock`.
    void FillPattern(const ConstPictureView& decision, int x, int y, const PictureView& canvas,
                     const PatternView& pattern, std::vector<uint8_t>& lock);
    // Leaves the region of (x, y) in `lock` and paints nothing.
    void MarkRegion(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock);

    // Pixels of the last region found; 0 when its seed stood alone.
    size_t RegionPixels() const { return regionPixels_; }

private:
    struct Span {
        int y;
        int begin; // [begin, end) in canvas pixels
        int end;
    };
    // An open run found next to a span: where it starts, where the search for its end may resume
    // (the run is known to be open up to there), and the span it was found from, whose pixels
    // need not be looked at again.
    struct RunStart {
        int x;
        int y;
        int knownOpenTo;
        Span from;
    };
    // Finds the region into spans_; false when it is empty.
    bool Search(const ConstPictureView& decision, int x, int y);
    // Works out open_ for the blocks of row y that cover [begin, end).
    void Prepare(int y, int begin, int end);
    uint8_t* Row(int y);
    // The open run of row y through the open pixel x: its first pixel, and one past its last.
    int RunBegin(int y, int x);
    int RunEnd(int y, int x);
    void QueueRuns(int y, int begin, int end, const Span& from);
    void QueueNeighbours(const Span& span, const Span& from);
    void OrderSpans();
    // Leaves the region of the last search in `lock`, or all zeros when it found none.
    void WriteLock(std::vector<uint8_t>& lock, bool found) const;

    ConstPictureView decision_; // of the search under way
    SeedSimilarity similarity_;
    int blocksPerRow_ = 0;
    std::vector<uint8_t> open_;       // per pixel of a prepared block: 1 = similar and not yet in a span
    std::vector<uint8_t> blockReady_; // per block of a row: open_ has been worked out for this search
    std::vector<RunStart> pending_;   // runs still to be grown into spans
    std::vector<Span> spans_;         // the region, in row order once the search is done
    std::vector<Span> ordered_;       // scratch of the ordering
    std::vector<size_t> rowStart_;    // scratch of the ordering
    size_t regionPixels_ = 0;
};

} // namespace quillory
