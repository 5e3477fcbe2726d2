#include "pixels/Stamp.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>

#include "pixels/PixelWrites.h"

namespace quillory {

namespace {

// Calls visit(stampIndex, canvasIndex, count) for each row of the stamp that lands on the canvas,
// from r = 0: `count` pixels from those two indices on. At the brush sizes in use every stamp lands
// whole on the canvas; a stamp wider than the canvas or taller than all but one row would not, and
// the placement alone would then write outside it, so its pixels that fall off the canvas are
// clipped.
template <typename Visit>
void ForEachStampRow(const PictureView& canvas, const ConstPictureView& stamp, int px, int py,
                     Visit&& visit) {
    if (stamp.height < 1) {
        return;
    }
    assert(canvas.channels == 4 && stamp.channels == 4);
    assert(stamp.bytes.size() >= stamp.ByteCount());
    const StampOrigin origin = PlaceStamp(stamp, px, py, canvas.width, canvas.height);
    const int rowBegin = std::max(0, -origin.y);
    const int rowEnd = std::min(stamp.height, canvas.height - origin.y);
    const int columnBegin = std::max(0, -origin.x);
    const int columnEnd = std::min(stamp.width, canvas.width - origin.x);
    if (columnBegin >= columnEnd) {
        return;
    }
    for (int r = rowBegin; r < rowEnd; ++r) {
        visit(stamp.Index(columnBegin, r), canvas.Index(origin.x + columnBegin, origin.y + r),
              columnEnd - columnBegin);
    }
}

// Calls visit(stampIndex, canvasIndex) for each stamp pixel with a non-zero alpha, row by row
// from r = 0 and left to right.
template <typename Visit>
void ForEachStampPixel(const PictureView& canvas, const ConstPictureView& stamp, int px, int py,
                       Visit&& visit) {
    ForEachStampRow(canvas, stamp, px, py, [&](size_t s, size_t i, int count) {
        for (int c = 0; c < count; ++c, s += 4, i += 4) {
            if (stamp.bytes[s + 3] != 0) {
                visit(s, i);
            }
        }
    });
}

} // namespace

StampOrigin PlaceStamp(const ConstPictureView& stamp, int px, int py, int canvasWidth, int canvasHeight) {
    const int halfWidth = stamp.width / 2;
    StampOrigin origin{px - halfWidth, py - halfWidth};
    if (origin.x < 0) {
        origin.x = 0;
    } else if (origin.x + stamp.width >= canvasWidth) {
        origin.x = canvasWidth - stamp.width;
    }
    if (origin.y < 1) {
        origin.y = 1; // canvas row 0 is never stamped
    } else if (origin.y + stamp.height >= canvasHeight) {
        origin.y = canvasHeight - stamp.height;
    }
    return origin;
}

void DrawStickerStamp(const PictureView& canvas, const ConstPictureView& stamp, int px, int py) {
    ForEachStampPixel(canvas, stamp, px, py,
                      [&](size_t s, size_t i) { std::copy_n(stamp.bytes.data() + s, 4, canvas.Pixel(i)); });
}

// One draw per painted pixel in stamp order, as a call per pixel would make them, but asked for a
// run of a row at a time.
void DrawSprayStamp(const PictureView& canvas, AreaLock lock, const ConstPictureView& stamp, int px, int py,
                    ByteColor paint, RandomSource& random) {
    constexpr int kRunPixels = 256;
    const MarkerWeights weights = MarkerWeights::For(paint);
    const ByteColor opaque{paint.r, paint.g, paint.b, 255};
    ForEachStampRow(canvas, stamp, px, py, [&](size_t s, size_t i, int count) {
        for (int done = 0; done < count;) {
            const int run = std::min(count - done, kRunPixels);
            size_t painted[kRunPixels];
            size_t found = 0;
            for (int c = 0; c < run; ++c, s += 4, i += 4) {
                painted[found] = i;
                found += stamp.bytes[s + 3] != 0 && lock.Allows(i) ? 1 : 0;
            }
            uint8_t draws[kRunPixels];
            random.FlipCoins(std::span<uint8_t>(draws, found));
            for (size_t k = 0; k < found; ++k) {
                if (draws[k] == 1) {
                    MarkerBlend(canvas.Pixel(painted[k]), paint, weights);
                } else {
                    CopyColor(canvas.Pixel(painted[k]), opaque);
                }
            }
            done += run;
        }
    });
}

} // namespace quillory
