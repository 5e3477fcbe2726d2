// Which tiles of the canvas were written since it last equalled a snapshot of the history. The
// board marks the area of every dab, line, fill and stamp, and the whole canvas when it replaces
// it; the history then takes only the marked tiles anew and shares the others. A mark may cover
// more than was written (that only costs time), never less.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "pixels/TileGrid.h"

namespace quillory {

class TouchedTiles {
public:
    TouchedTiles() = default;
    explicit TouchedTiles(TileGrid grid);

    // Marks the tiles that meet the canvas pixels [x0, x1) x [y0, y1); the area is clipped to
    // the canvas first, so it may reach past any edge.
    void Mark(int x0, int y0, int x1, int y1);
    // Marks the tiles that hold a pixel of the region in `lock` (canvas layout, a pixel's slot
    // starting with a non-zero byte), as a fill leaves it; all of them when the lock is not of the
    // canvas's size.
    void MarkRegion(std::span<const uint8_t> lock);
    void MarkAll();
    void Clear();

    bool Touched(int tile) const { return touched_[static_cast<size_t>(tile)] != 0; }
    int Count() const; // marked tiles
    const TileGrid& Grid() const { return grid_; }

private:
    TileGrid grid_;
    std::vector<uint8_t> touched_; // one entry per tile, 1 when marked
};

} // namespace quillory
