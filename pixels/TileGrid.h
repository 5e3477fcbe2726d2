// The canvas cut into square tiles for the undo history: tiles of `tileSize` pixels, numbered row
// by row from the bottom left, as the canvas rows are stored. Where the canvas size is not a
// multiple of the tile size, the last column and the top row of tiles are narrower.
#pragma once

#include <algorithm>
#include <cstddef>

namespace quillory {

// A rectangle of canvas pixels: [x, x + width) x [y, y + height).
struct TileRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    size_t Bytes() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

struct TileGrid {
    int canvasWidth = 0; // pixels
    int canvasHeight = 0;
    int tileSize = 64;

    int Columns() const { return (canvasWidth + tileSize - 1) / tileSize; }
    int Rows() const { return (canvasHeight + tileSize - 1) / tileSize; }
    int Count() const { return Columns() * Rows(); }
    size_t CanvasBytes() const {
        return static_cast<size_t>(canvasWidth) * static_cast<size_t>(canvasHeight) * 4;
    }

    TileRect Tile(int index) const {
        const int x = (index % Columns()) * tileSize;
        const int y = (index / Columns()) * tileSize;
        return {x, y, std::min(tileSize, canvasWidth - x), std::min(tileSize, canvasHeight - y)};
    }
};

} // namespace quillory
