// The canvas snapshots behind undo and redo, oldest first. A snapshot is a grid of tiles, each
// stored compressed; a snapshot taken after a stroke compresses only the tiles the stroke touched
// and shares every other tile with the snapshot before it, so a step costs what it changed. The
// list keeps to a budget of held bytes by forgetting its oldest snapshots when asked to trim; it
// never forgets the snapshot the canvas currently shows, nor the last one left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "pixels/TileGrid.h"
#include "pixels/TouchedTiles.h"
#include "pixels/UniformTileIndex.h"
#include "platform/Compression.h"

namespace quillory {

class SnapshotHistory {
public:
    // A step of a busy picture takes about 10 KB with LZ4 tiles: 64 MiB keeps thousands of strokes
    // while staying small on a tablet.
    static constexpr size_t kDefaultBudgetBytes = size_t{64} << 20;
    // 48 x 48 pixels (9 KB) from bench_history's tile sizes: a step of a busy picture takes 10.8 KB
    // (64: 12.8 KB, 32: 10.1 KB), a first snapshot of a few strokes 14 KB with zstd (32: 19 KB, as
    // the bookkeeping of many tiles adds up), and a record or an undo about a memcpy of the canvas.
    static constexpr int kDefaultTileSize = 48;

    SnapshotHistory(Compressor& compressor, int canvasWidth, int canvasHeight,
                    size_t budgetBytes = kDefaultBudgetBytes, int tileSize = kDefaultTileSize);

    TileGrid Grid() const { return grid_; }

    // Stores the canvas as the newest snapshot, every tile compressed anew.
    void Append(std::span<const uint8_t> canvas);
    // The same, for a canvas that equals the newest snapshot except in the touched tiles: only
    // those are taken, the others are shared with the newest snapshot. Touched tiles of another
    // grid than Grid() take every tile.
    void Append(std::span<const uint8_t> canvas, const TouchedTiles& touched);
    // Forgets the n newest snapshots (0 <= n <= Count()).
    void RemoveNewest(int n);
    int Count() const;
    // Writes snapshot `index` (0 = oldest) into the canvas, every tile. False, with the canvas
    // untouched, when the index is out of range, the canvas is of another size, or a stored tile
    // is damaged.
    bool CopyOut(int index, std::span<uint8_t> canvas);
    // The same for a canvas that shows snapshot `shown` except in the touched tiles: only the
    // tiles in which the two differ, and the touched ones, are written. With `shown` out of range
    // or touched tiles of another grid, every tile is.
    bool Restore(int index, std::span<uint8_t> canvas, int shown, const TouchedTiles& touched);
    // Bytes held by all snapshots: the compressed tiles, each counted once however many snapshots
    // share it, and the bookkeeping of tiles and snapshots.
    size_t StoredBytes() const;
    size_t BudgetBytes() const;

    // While StoredBytes() exceeds the budget, forgets the oldest snapshot, stopping at the one at
    // currentIndex and at the last one. Returns how many were forgotten; an index counted from the
    // end of the list (such as the board's redo index) stays valid.
    int TrimToBudget(int currentIndex);

private:
    using BlockId = uint32_t;
    // One tile, in 16 bytes of bookkeeping: a step holds tens of them. A tile of one colour is
    // kept as that colour's 4 bytes, neither compressed nor decoded.
    enum class Kind { Compressed, OneColour };
    struct Block {
        static constexpr uint32_t kOneColourBit = 1U << 31; // in `size`

        std::unique_ptr<uint8_t[]> bytes; // exactly Bytes().size() of them
        uint32_t size = 0;                // and the kind in its top bit
        uint32_t references = 0;          // snapshots holding it; 0: a free slot

        std::span<const uint8_t> Bytes() const { return {bytes.get(), size & ~kOneColourBit}; }
        Kind Of() const { return (size & kOneColourBit) != 0 ? Kind::OneColour : Kind::Compressed; }
    };
    struct Snapshot {
        std::vector<BlockId> tiles; // one block per tile of the grid
    };

    static constexpr BlockId kNoBlock = ~BlockId{0};

    // Keeps the tile in a new block, or shares a block that holds the same: the one of a
    // one-colour tile of that colour and size, or `same` (a block of a tile of the same size, or
    // kNoBlock) when it holds the very same bytes.
    BlockId Store(std::span<const uint8_t> canvas, int tile, BlockId same);
    BlockId NewBlock(std::span<const uint8_t> bytes, Kind kind);
    BlockId Share(BlockId id);
    void Release(BlockId id);
    void Push(Snapshot snapshot);
    void Forget(const Snapshot& snapshot);
    size_t SnapshotBytes() const;
    // Decodes the compressed tiles whose `wanted` entry is set aside, then writes them all into
    // the canvas, so that a tile that fails to decode leaves the canvas as it was.
    bool WriteTiles(const Snapshot& snapshot, const std::vector<uint8_t>& wanted, std::span<uint8_t> canvas);
    void PaintOneColour(const TileRect& rect, std::span<const uint8_t> colour, std::span<uint8_t> canvas);

    Compressor& compressor_;
    TileGrid grid_;
    size_t budgetBytes_;
    size_t storedBytes_ = 0;
    std::deque<Snapshot> snapshots_;
    std::vector<Block> blocks_;
    std::vector<BlockId> freeIds_;
    UniformTileIndex uniform_;
    std::vector<uint8_t> tileBytes_; // one tile gathered from the canvas rows, or one row of a colour
    std::vector<uint8_t> decoded_;   // the tiles of a restore, decoded before any reaches the canvas
    std::vector<uint8_t> wanted_;    // per tile: to be written by the restore under way
};

} // namespace quillory
