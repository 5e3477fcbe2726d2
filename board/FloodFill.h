// Paint-bucket fills and the area-lock search over canvas-layout RGBA buffers. The region of a
// seed is the 4-connected set of pixels whose decision colour is within 128 of the seed's on each
// of R, G, B and A, judged on the decision buffer as it was before the fill (it may be the canvas
// being filled). A seed with no similar neighbour counts as an empty region: nothing is painted.
// The lock mask left behind holds 1 in the first byte of each region pixel's slot, 0 elsewhere.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "board/ByteColor.h"
#include "board/CanvasView.h"
#include "board/PatternView.h"

namespace quillory {

// The per-channel similarity of fills and area lock: |a - b| <= 128.
inline bool WithinFillThreshold(uint8_t a, uint8_t b) {
    return (a > b ? a - b : b - a) <= 128;
}

// One object is kept by the board and reused, so that a fill allocates nothing once its buffers
// have grown to the canvas size. The work is done span by span (whole runs of a row at a time).
class FloodFill {
public:
    // The buffer that decides the region, width x height pixels in canvas layout.
    struct Decision {
        std::span<const uint8_t> bytes;
        int width = 0;
        int height = 0;
    };

    // Paints the region of (x, y) with `color` and leaves it in `lock`, unless the decision colour at
    // the seed already equals `color`: then nothing changes, the lock mask included.
    void FillSolid(const Decision& decision, int x, int y, const CanvasView& canvas, ByteColor color,
                   std::vector<uint8_t>& lock);
    // Copies each region pixel's pattern texel into the canvas and leaves the region in `lock`.
    void FillPattern(const Decision& decision, int x, int y, const CanvasView& canvas,
                     const PatternView& pattern, std::vector<uint8_t>& lock);
    // Leaves the region of (x, y) in `lock` and paints nothing.
    void MarkRegion(const Decision& decision, int x, int y, std::vector<uint8_t>& lock);

    // Pixels of the last region found; 0 when its seed stood alone.
    size_t RegionPixels() const { return regionPixels_; }

private:
    struct Point {
        int x;
        int y;
    };
    struct Span {
        int y;
        int begin; // [begin, end) in canvas pixels
        int end;
    };
    // The similarity test folded into words: after xor with `flip`, every byte of a similar pixel
    // is at least its threshold byte. Even and odd bytes are compared in 16-bit lanes.
    struct Threshold {
        uint32_t flip = 0;
        uint32_t evenBytes = 0;
        uint32_t oddBytes = 0;
    };

    // Finds the region into spans_; false when it is empty.
    bool Search(const Decision& decision, int x, int y);
    void PrepareRow(const Decision& decision, int y);
    void QueueRuns(const Decision& decision, int y, int begin, int end);
    void WriteLock(std::vector<uint8_t>& lock, const Decision& decision, bool found) const;
    static Threshold ThresholdFor(const uint8_t* seed);
    static void MarkSimilar(const uint8_t* rgba, int count, const Threshold& threshold, uint8_t* out);

    Threshold threshold_;
    std::vector<uint8_t> open_;     // per pixel of a prepared row: 1 = similar and not yet in a span
    std::vector<uint8_t> rowReady_; // per row: open_ has been worked out for this search
    std::vector<Point> pending_;    // run starts still to be grown into spans
    std::vector<Span> spans_;
    size_t regionPixels_ = 0;
};

} // namespace quillory
