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
#include "pixels/FloodFillWrites.h"
#include "pixels/PatternView.h"
#include "pixels/SeedSimilarity.h"
#include "platform/PictureView.h"

namespace quillory {

template <typename Paint> class SpanWalk;

// One object is kept by the board and reused, so that a fill allocates nothing once its buffers
// have grown to the canvas size. The work is done span by span (whole runs of a row at a time),
// and each span is painted and locked the moment it is found, so nothing is sorted or revisited.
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
    // A span taken into the region, and the span it was found from: the rows beside it are still to
    // be searched, except the part of the row it came from that the earlier span covers.
    struct Span {
        int y;
        int begin; // [begin, end) in canvas pixels
        int end;
        int fromY; // -1 for the seed's span
        int fromBegin;
        int fromEnd;
    };

    template <typename Paint> friend class SpanWalk;
    static constexpr int kBlockPixels = 128; // similarity is worked out lazily in blocks of a row
    // The states of a pixel of open_ in a prepared block.
    static constexpr uint8_t kClosed = 0; // not similar, or taken
    static constexpr uint8_t kOpen = 1;   // similar and not yet taken

    // Finds the region, painting it with `paint` and locking it span by span; false when it is
    // empty. Paint is one of the span writes of FloodFillWrites.h.
    template <typename Paint>
    bool Search(const ConstPictureView& decision, int x, int y, const Paint& paint,
                std::vector<uint8_t>& lock);
    void Start(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock);
    // The run of the seed, when the seed does not stand alone.
    bool FindSeedRun(int x, int y, Span& run);
    void StartLockRow(int y, int begin, int end);
    // Writes the pixels of narrow spans left for after the search, row by row.
    template <typename Paint> void WriteDeferred(const Paint& paint);
    void ZeroUntouchedLockRows();

    // Works out open_ for the blocks of row y that cover [begin, end).
    void PrepareBlocks(int y, int begin, int end);
    void PrefetchBeside(int x, int y, int count) const;
    uint8_t* Row(int y);
    bool OpenAt(int y, int x);
    // The open run of row y through the open pixel x, past its first pixels: its first pixel, and
    // one past its last (LongRunEnd takes x + 1).
    int LongRunBegin(int y, int x);
    int LongRunEnd(int y, int x);
    // The first open pixel of row[x, end), or `end` when there is none (also when x >= end).
    static int FindOpen(const uint8_t* row, int x, int end);

    ConstPictureView decision_; // of the search under way
    SeedSimilarity similarity_;
    int width_ = 0;
    int height_ = 0;
    int blocksPerRow_ = 0;
    uint8_t* lock_ = nullptr;
    std::vector<uint8_t> open_;       // per pixel of a prepared block: kClosed or kOpen
    std::vector<uint64_t> deferred_;  // per pixel a bit, a row in wordsPerRow_ words: taken, to be
    int wordsPerRow_ = 0;             //   written once the search is done
    std::vector<uint8_t> blockReady_; // per block of a row: open_ has been worked out for this search
    std::vector<uint8_t> lockRowSet_; // per row: its lock bytes have all been written this search
    std::vector<int> deferredBegin_;  // per row: where its deferred pixels lie, [begin, end); empty
    std::vector<int> deferredEnd_;    //   when there are none
    std::vector<Span> pending_;       // spans taken whose neighbour rows are still to be searched
    WordFill inside_{{1, 0, 0, 0}};   // a lock-mask slot of a region pixel
    size_t regionPixels_ = 0;
};

} // namespace quillory
