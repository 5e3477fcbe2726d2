#include "pixels/Stamp.h"

#include <algorithm>
#include <cassert>

#include "pixels/PixelWrites.h"

namespace quillory {

namespace {

// Calls visit(stampIndex, canvasIndex) for each stamp pixel with a non-zero alpha, row by row
// from r = 0 and left to right. At the brush sizes in use every stamp lands whole on the canvas;
// a stamp wider than the canvas or taller than all but one row would not, and the placement
// alone would then write outside it, so its pixels that fall off the canvas are clipped.
template <typename Visit>
void ForEachStampPixel(const PictureView& canvas, const ConstPictureView& stamp, int px, int py,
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
    for (int r = rowBegin; r < rowEnd; ++r) {
        size_t s = stamp.Index(columnBegin, r);
        size_t i = canvas.Index(origin.x + columnBegin, origin.y + r);
        for (int c = columnBegin; c < columnEnd; ++c, s += 4, i += 4) {
            if (stamp.bytes[s + 3] != 0) {
                visit(s, i);
            }
        }
    }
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

void DrawSprayStamp(const PictureView& canvas, AreaLock lock, const ConstPictureView& stamp, int px, int py,
                    ByteColor paint, RandomSource& random) {
    const MarkerWeights weights = MarkerWeights::For(paint);
    const ByteColor opaque{paint.r, paint.g, paint.b, 255};
    ForEachStampPixel(canvas, stamp, px, py, [&](size_t, size_t i) {
        if (!lock.Allows(i)) {
            return;
        }
        if (random.Range(0, 2) == 1) {
            MarkerBlend(canvas.Pixel(i), paint, weights);
        } else {
            CopyColor(canvas.Pixel(i), opaque);
        }
    });
}

} // namespace quillory
