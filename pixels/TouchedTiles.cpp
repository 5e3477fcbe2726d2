#include "pixels/TouchedTiles.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace quillory {

TouchedTiles::TouchedTiles(TileGrid grid) : grid_(grid), touched_(static_cast<size_t>(grid.Count()), 0) {}

void TouchedTiles::Mark(int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, grid_.canvasWidth);
    y1 = std::min(y1, grid_.canvasHeight);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const int columns = grid_.Columns();
    const int size = grid_.tileSize;
    for (int row = y0 / size; row <= (y1 - 1) / size; ++row) {
        const auto first = touched_.begin() + static_cast<ptrdiff_t>(row) * columns;
        std::fill(first + x0 / size, first + (x1 - 1) / size + 1, uint8_t{1});
    }
}

namespace {

// Whether any of the `pixels` 4-byte slots from `slots` starts with a non-zero byte. Read as
// whole words ORed together, which the compiler vectorises: a fill's region is found in about the
// time of one read of the lock.
bool AnySlotSet(const uint8_t* slots, int pixels) {
    uint32_t any = 0;
    for (int i = 0; i < pixels; ++i) {
        uint32_t slot = 0;
        std::memcpy(&slot, slots + static_cast<ptrdiff_t>(i) * 4, sizeof slot);
        any |= slot;
    }
    // The first byte of a slot is its lowest on a little-endian machine and its highest otherwise.
    constexpr uint32_t kFirstByte = std::endian::native == std::endian::little ? 0x000000FFU : 0xFF000000U;
    return (any & kFirstByte) != 0;
}

} // namespace

void TouchedTiles::MarkRegion(std::span<const uint8_t> lock) {
    if (lock.size() != grid_.CanvasBytes()) {
        MarkAll();
        return;
    }
    const size_t rowBytes = static_cast<size_t>(grid_.canvasWidth) * 4;
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        if (Touched(tile)) {
            continue;
        }
        const TileRect rect = grid_.Tile(tile);
        for (int y = rect.y; y < rect.y + rect.height; ++y) {
            if (AnySlotSet(lock.data() + static_cast<size_t>(y) * rowBytes + static_cast<size_t>(rect.x) * 4,
                           rect.width)) {
                touched_[static_cast<size_t>(tile)] = 1;
                break;
            }
        }
    }
}

void TouchedTiles::MarkAll() {
    std::fill(touched_.begin(), touched_.end(), uint8_t{1});
}

void TouchedTiles::Clear() {
    std::fill(touched_.begin(), touched_.end(), uint8_t{0});
}

int TouchedTiles::Count() const {
    return std::accumulate(touched_.begin(), touched_.end(), 0);
}

} // namespace quillory
