// What one frame shows, as the engine hands it to a backend: a background colour, then textured
// or flat triangles in drawing order. Positions are screen pixels with the origin at the bottom
// left; texture coordinates have v = 0 at the texture's row 0 (its bottom row).
#pragma once

#include <memory>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"

namespace quillory {

struct DrawVertex {
    Vec2 position{};
    Vec2 uv{};
};

struct DrawItem {
    std::shared_ptr<Texture> texture; // nullptr: filled with `tint`
    std::vector<DrawVertex> vertices;
    std::vector<int> indices; // three per triangle
    Color tint = kWhite;      // multiplies the texture's colour and alpha
    bool clipped = false;     // when set, only pixels inside `clip` are drawn
    RectF clip{};
};

struct DrawList {
    int width = 0;
    int height = 0;
    Color background{0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<DrawItem> items;
};

} // namespace quillory
