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
// have grown to the canvas size. The work is done span by span (whole runs of a row at a time), over
// a bit a pixel of what is still open, so that finding a span's neighbours is a few word operations;
// each span is taken the moment it is found, so nothing is sorted or revisited. The decision picture
// (the canvas itself or the outline) has the canvas's size and layout, RGBA.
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
    // A span taken into the region, [begin, end) of row y in canvas pixels: the rows beside it are
    // still to be searched. It was found from row y - away, and is searched on toward y + away.
    struct Span {
        int y;
        int begin;
        int end;
        int away; // -1 or 1
    };

    template <typename Paint> friend class SpanWalk;
    static constexpr int kWordPixels = 64;   // pixels of a word of open_ and similar_
    static constexpr int kBlockPixels = 128; // similarity is worked out lazily in blocks of a row

    // Finds the region, painting it with `paint` and locking it; false when it is empty. Paint is
    // one of the span writes of FloodFillWrites.h.
    template <typename Paint>
    bool Search(const ConstPictureView& decision, int x, int y, const Paint& paint,
                std::vector<uint8_t>& lock);
    void Start(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock);
    void StartLockRow(int y, int begin, int end);
    // Writes the pixels of narrow spans left for after the search, row by row.
    template <typename Paint> void WriteDeferred(const Paint& paint);
    void ZeroUntouchedLockRows();

    // Works out open_ for the blocks of row y that cover [begin, end), 0 <= begin < end <= width.
    void PrepareBlocks(int y, int begin, int end);
    // Works out every block not yet worked out, row by row.
    void PrepareAll();
    void PrefetchBeside(int x, int y, int count) const;
    // Word 0 of row y of open_ or similar_ (y from -1 to height_).
    size_t RowWord(int y) const { return static_cast<size_t>(y + 1) * static_cast<size_t>(rowWords_) + 1; }

    ConstPictureView decision_; // of the search under way
    SeedSimilarity similarity_;
    int width_ = 0;
    int height_ = 0;
    int blocksPerRow_ = 0;
    int wordsPerRow_ = 0;
    int rowWords_ = 0;    // wordsPerRow_ and the guard word before each row
    int layoutWidth_ = 0; // the size open_ and similar_ are laid out for
    int layoutHeight_ = 0;
    int preparedBlocks_ = 0;
    // A region that has reached this many blocks is likely to reach most of the rest: they are all
    // worked out at once, read in order, and the walk reads blocks without checking them.
    int allReadyAfter_ = 0;
    uint8_t* lock_ = nullptr;
    // A bit a pixel, bit x % 64 of word x / 64 of a row: similar and not yet taken, in the prepared
    // blocks. The guard words around each row, its bits past the width and the guard rows above and
    // below the canvas are always clear, so a run ends at the canvas's edge without a test.
    std::vector<uint64_t> open_;
    // Laid out as open_: similar, as open_ was when its block was worked out, less the wide spans
    // already written. What is similar but no longer open is taken and still to be written.
    std::vector<uint64_t> similar_;
    std::vector<uint64_t> taken_;       // a row's pixels still to be written, while it is written
    std::vector<uint8_t> deferredRows_; // per row: it has narrow spans still to be written
    std::vector<uint8_t> blockReady_;   // per block of a row, guard rows too: open_ has been worked
                                        //   out for this search
    std::vector<uint8_t> lockRowSet_;   // per row: its lock bytes have all been written this search
    std::vector<Span> pending_;         // spans taken whose neighbour rows are still to be searched
    WordFill inside_{{1, 0, 0, 0}};     // a lock-mask slot of a region pixel
    size_t regionPixels_ = 0;
};

} // namespace quillory
