// Recognises a draw item that is an upright rectangle (four corners, two triangles, texture
// coordinates that follow the axes), so the drawer can copy it as a rectangle: exact to the pixel
// and faster than SDL's software triangle filler, which samples edge pixels a texel off.
#pragma once

#include <optional>

#include "engine/DrawList.h"

namespace quillory {

struct RectangleQuad {
    RectF screen;      // screen pixels, origin bottom-left
    Vec2 uvBottomLeft; // texture coordinate at the rectangle's bottom-left corner
    Vec2 uvTopRight;   // and at its top-right corner
};

std::optional<RectangleQuad> FindRectangleQuad(const DrawItem& item);

} // namespace quillory
