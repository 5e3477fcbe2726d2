// One round dab of radius r around a canvas pixel: the footprint is every offset (dx, dy) in
// [-r, r-1]^2 with dx^2 + dy^2 < r^2, clipped pixel by pixel to the canvas and to the area lock.
// Pixels are visited in the order k = 0 .. 4r^2 - 1 (dx = k mod 2r - r, dy = k div 2r - r): rows
// from the bottom up, left to right; the magic brush's random draws follow that order.
#pragma once

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include "pixels/AreaLock.h"
#include "pixels/ByteColor.h"
#include "pixels/PatternView.h"
#include "platform/Clock.h"
#include "platform/PictureView.h"

namespace quillory {

struct Dab {
    int x = 0; // centre, canvas pixels; may lie off the canvas
    int y = 0;
    int radius = 0; // the brush size; below 1 the dab is empty
};

// Largest h >= 0 with h * h < limit, for limit >= 1.
inline int64_t LargestBelowSquare(int64_t limit) {
    auto h = static_cast<int64_t>(std::sqrt(static_cast<double>(limit - 1)));
    while (h * h >= limit) {
        --h;
    }
    while ((h + 1) * (h + 1) < limit) {
        ++h;
    }
    return h;
}

// Calls visitRow(index, px, py, count) for each row of the footprint that lies on the canvas, in
// footprint order: pixels px .. px + count - 1 of row py, the first at byte `index`, count >= 1.
// The lock is not tested here. The canvas is RGBA.
template <typename VisitRow> void ForEachDabRow(const PictureView& canvas, Dab dab, VisitRow&& visitRow) {
    assert(canvas.channels == 4);
    const int64_t r = dab.radius;
    if (r < 1) {
        return; // 4r^2 < 1 for r = 0; a negative radius never passes dx^2 + dy^2 < r^2
    }
    for (int64_t dy = -r; dy < r; ++dy) {
        const int64_t py = dab.y + dy;
        const int64_t rest = r * r - dy * dy;
        if (py < 0 || py >= canvas.height || rest < 1) {
            continue;
        }
        const int64_t half = LargestBelowSquare(rest);
        const int64_t begin = std::max<int64_t>(dab.x - std::min(half, r), 0);
        const int64_t end = std::min<int64_t>(dab.x + std::min(half, r - 1) + 1, canvas.width);
        if (begin < end) {
            visitRow(canvas.Index(static_cast<int>(begin), static_cast<int>(py)), static_cast<int>(begin),
                     static_cast<int>(py), static_cast<int>(end - begin));
        }
    }
}

// Calls visit(index, px, py) for each footprint pixel that lies on the canvas and passes the lock,
// in footprint order. Each row of the disc is worked out as one run, so the per-pixel work is
// the lock test and the write alone. The canvas is RGBA.
template <typename Visit>
void ForEachDabPixel(const PictureView& canvas, AreaLock lock, Dab dab, Visit&& visit) {
    ForEachDabRow(canvas, dab, [&](size_t index, int px, int py, int count) {
        for (const int end = px + count; px < end; ++px, index += 4) {
            if (lock.Allows(index)) {
                visit(index, px, py);
            }
        }
    });
}

// The four dab writes. Pencil and eraser copy the colour; the marker blends it; the pattern brush
// copies the pattern texel of each pixel; the magic brush draws 0 or 1 per pixel (1: blend, 0: copy),
// in footprint order, asking the random source for a row's draws at a time.
void DrawSolidDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color);
void DrawMarkerDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color);
void DrawPatternDab(const PictureView& canvas, AreaLock lock, Dab dab, const PatternView& pattern);
void DrawMagicDab(const PictureView& canvas, AreaLock lock, Dab dab, ByteColor color, RandomSource& random);

} // namespace quillory
