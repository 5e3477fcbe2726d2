// From a window's coordinates to its drawable pixels. SDL reports the pointer in window points
// (origin top-left); on a high-DPI display the drawable has more pixels than the window has points,
// and the engine lays out, draws and reads the pointer in drawable pixels with the origin at the
// bottom left.
#pragma once

#include <algorithm>

#include "platform/Math.h"

namespace quillory {

struct WindowPixels {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;

    // The centre of the window point (x, y), in drawable pixels.
    Vec2 ToDrawable(int x, int y) const {
        const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(1, windowWidth));
        const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(1, windowHeight));
        return {(static_cast<float>(x) + 0.5f) * sx,
                static_cast<float>(drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
    }
};

} // namespace quillory
