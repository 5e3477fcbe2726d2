#include "backend/sdl/RectangleQuad.h"

#include <algorithm>
#include <array>

namespace quillory {

namespace {

// The two triangles must share one edge, the rectangle's diagonal, and use all four corners.
bool SplitsAlongDiagonal(const std::vector<int>& indices, const std::array<int, 4>& cornerOf) {
    std::array<int, 4> uses{};
    for (size_t t = 0; t < indices.size(); t += 3) {
        const int a = indices[t];
        const int b = indices[t + 1];
        const int c = indices[t + 2];
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) > 3 || a == b || b == c || a == c) {
            return false;
        }
        ++uses[static_cast<size_t>(a)];
        ++uses[static_cast<size_t>(b)];
        ++uses[static_cast<size_t>(c)];
    }
    // Corners 0 and 3 (bottom-left, top-right) or 1 and 2 lie on a diagonal.
    std::array<int, 4> usesByCorner{};
    for (size_t v = 0; v < 4; ++v) {
        usesByCorner[static_cast<size_t>(cornerOf[v])] = uses[v];
    }
    const bool mainDiagonal = usesByCorner == std::array<int, 4>{2, 1, 1, 2};
    const bool otherDiagonal = usesByCorner == std::array<int, 4>{1, 2, 2, 1};
    return mainDiagonal || otherDiagonal;
}

} // namespace

std::optional<RectangleQuad> FindRectangleQuad(const DrawItem& item) {
    if (item.vertices.size() != 4 || item.indices.size() != 6) {
        return std::nullopt;
    }
    const auto [minX, maxX] = std::minmax({item.vertices[0].position.x, item.vertices[1].position.x,
                                           item.vertices[2].position.x, item.vertices[3].position.x});
    const auto [minY, maxY] = std::minmax({item.vertices[0].position.y, item.vertices[1].position.y,
                                           item.vertices[2].position.y, item.vertices[3].position.y});
    if (minX == maxX || minY == maxY) {
        return std::nullopt;
    }
    // Corner number: bit 0 set on the right edge, bit 1 on the top edge.
    std::array<int, 4> cornerOf{};
    std::array<const DrawVertex*, 4> corner{};
    for (size_t v = 0; v < 4; ++v) {
        const Vec2 p = item.vertices[v].position;
        if ((p.x != minX && p.x != maxX) || (p.y != minY && p.y != maxY)) {
            return std::nullopt;
        }
        const int number = (p.x == maxX ? 1 : 0) | (p.y == maxY ? 2 : 0);
        if (corner[static_cast<size_t>(number)] != nullptr) {
            return std::nullopt;
        }
        corner[static_cast<size_t>(number)] = &item.vertices[v];
        cornerOf[v] = number;
    }
    if (!SplitsAlongDiagonal(item.indices, cornerOf)) {
        return std::nullopt;
    }
    // u may change only along x and v only along y, or the picture would be turned or sheared.
    const Vec2 bl = corner[0]->uv;
    const Vec2 br = corner[1]->uv;
    const Vec2 tl = corner[2]->uv;
    const Vec2 tr = corner[3]->uv;
    if (bl.x != tl.x || br.x != tr.x || bl.y != br.y || tl.y != tr.y) {
        return std::nullopt;
    }
    return RectangleQuad{{minX, minY, maxX - minX, maxY - minY}, bl, tr};
}

} // namespace quillory
