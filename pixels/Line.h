// A line of dabs between two float canvas positions: a Bresenham walk over every point from the
// truncated start to the truncated end, inclusive, that dabs every (gap + 1)-th point, with
// gap = brushSize >> 1. The first dab falls on point number gap (the start point is number 0);
// neither end is dabbed unless the spacing lands on it, since the stroke dabs its own position.
#pragma once

#include <cstdlib>

#include "platform/Math.h"

namespace quillory {

// Calls dabAt(x, y) at each spaced point, in walking order.
template <typename DabAt> void ForEachLineDab(Vec2 start, Vec2 end, int brushSize, DabAt&& dabAt) {
    // Conversion truncates toward zero: -0.5 becomes 0, not -1.
    int x0 = static_cast<int>(start.x);
    int y0 = static_cast<int>(start.y);
    const int x1 = static_cast<int>(end.x);
    const int y1 = static_cast<int>(end.y);
    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx - dy;
    const int gap = brushSize >> 1;
    int count = 0;
    for (;;) {
        if (++count > gap) {
            dabAt(x0, y0);
            count = 0;
        }
        const bool done = x0 == x1 && y0 == y1;
        const int e2 = 2 * err;
        if (e2 > -dy) { // both axes may step in one move
            err -= dy;
            x0 += sx;
        }
        if (e2 < dx) {
            err += dx;
            y0 += sy;
        }
        if (done) {
            return;
        }
    }
}

} // namespace quillory
