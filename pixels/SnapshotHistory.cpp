/*
 * Keeps a series of canvas snapshots, oldest first, each a list of block ids with one id per tile.
 * Blocks are reference counted and shared between tiles and snapshots; a tile of one colour is
 * held as a single pixel, any other as compressed bytes. Append turns tiles into blocks through
 * Store or Share and adds the list with Push, while Forget releases them again. Restore and
 * CopyOut choose the tiles they need and leave the writing to WriteTiles. Appending never trims,
 * so the caller has to run TrimToBudget to bring the stored bytes back towards the budget.
 */
#include "pixels/SnapshotHistory.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quillory {

namespace {

// A tile's rows lie apart in the canvas and side by side in a tile buffer.
template <typename Copy> void ForEachTileRow(const TileGrid& grid, const TileRect& rect, Copy&& copy) {
    const size_t canvasRow = static_cast<size_t>(grid.canvasWidth) * 4;
    const size_t tileRow = static_cast<size_t>(rect.width) * 4;
    for (int r = 0; r < rect.height; ++r) {
        // On a canvas 100 pixels wide, row 1 of a tile at (64, 64) that is 36 wide starts at
        // canvas byte 65 * 400 + 256 = 26256 and at tile byte 144.
        const size_t canvasOffset =
            static_cast<size_t>(rect.y + r) * canvasRow + static_cast<size_t>(rect.x) * 4;
        copy(canvasOffset, static_cast<size_t>(r) * tileRow, tileRow);
    }
}

} // namespace

SnapshotHistory::SnapshotHistory(Compressor& compressor, int canvasWidth, int canvasHeight,
                                 size_t budgetBytes, int tileSize)
    : compressor_(compressor), grid_{canvasWidth, canvasHeight, tileSize}, budgetBytes_(budgetBytes) {
    assert(canvasWidth > 0 && canvasHeight > 0 && tileSize > 0);
}

void SnapshotHistory::Append(std::span<const uint8_t> canvas) {
    assert(canvas.size() == grid_.CanvasBytes());
    Snapshot snapshot;
    snapshot.tiles.reserve(static_cast<size_t>(grid_.Count()));
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        // No earlier block is offered for comparison, but a one-colour tile can still share a
        // known block.
        snapshot.tiles.push_back(Store(canvas, tile, kNoBlock));
    }
    Push(std::move(snapshot));
}

// The marks must cover every tile changed since the newest snapshot: an unmarked tile takes over
// the newest snapshot's block without its pixels being looked at, so a missed change would be
// recorded as the old picture. With 12 tiles and one marked, 11 are shared and one goes through
// Store.
void SnapshotHistory::Append(std::span<const uint8_t> canvas, const TouchedTiles& touched) {
    assert(canvas.size() == grid_.CanvasBytes());
    // With nothing to share, or marks of another grid, every tile is taken.
    if (snapshots_.empty() || touched.Grid().Count() != grid_.Count()) {
        Append(canvas);
        return;
    }
    Snapshot snapshot;
    snapshot.tiles.reserve(static_cast<size_t>(grid_.Count()));
    const Snapshot& newest = snapshots_.back();
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        // A touched tile that came out as it was (a dab in the colour already there) is held once.
        const BlockId before = newest.tiles[static_cast<size_t>(tile)];
        snapshot.tiles.push_back(touched.Touched(tile) ? Store(canvas, tile, before) : Share(before));
    }
    Push(std::move(snapshot));
}

void SnapshotHistory::RemoveNewest(int n) {
    assert(n >= 0 && n <= Count());
    for (int i = 0; i < n; ++i) {
        // The ids must be released while the snapshot still exists. Blocks that older snapshots
        // also use survive this.
        Forget(snapshots_.back());
        snapshots_.pop_back();
    }
}

int SnapshotHistory::Count() const {
    return static_cast<int>(snapshots_.size());
}

bool SnapshotHistory::CopyOut(int index, std::span<uint8_t> canvas) {
    if (index < 0 || index >= Count() || canvas.size() != grid_.CanvasBytes()) {
        return false;
    }
    wanted_.assign(static_cast<size_t>(grid_.Count()), 1);
    return WriteTiles(snapshots_[static_cast<size_t>(index)], wanted_, canvas);
}

// Here shown is the snapshot the canvas was last made equal to, and touched marks what was painted
// since. If either cannot be used, the whole snapshot is written instead.
bool SnapshotHistory::Restore(int index, std::span<uint8_t> canvas, int shown, const TouchedTiles& touched) {
    if (shown < 0 || shown >= Count() || touched.Grid().Count() != grid_.Count()) {
        return CopyOut(index, canvas);
    }
    if (index < 0 || index >= Count() || canvas.size() != grid_.CanvasBytes()) {
        return false;
    }
    const Snapshot& target = snapshots_[static_cast<size_t>(index)];
    const Snapshot& showing = snapshots_[static_cast<size_t>(shown)];
    // A tile shared by both snapshots is already on the canvas, unless painted since.
    wanted_.resize(static_cast<size_t>(grid_.Count()));
    for (size_t tile = 0; tile < wanted_.size(); ++tile) {
        // Ids are compared, not pixels; two ids with equal pixels merely cost a needless write.
        // With target ids 5, 7, 9, showing ids 5, 8, 9 and tile 2 touched, tiles 1 and 2 are
        // written.
        wanted_[tile] = touched.Touched(static_cast<int>(tile)) || target.tiles[tile] != showing.tiles[tile];
    }
    return WriteTiles(target, wanted_, canvas);
}

size_t SnapshotHistory::StoredBytes() const {
    return storedBytes_;
}

size_t SnapshotHistory::BudgetBytes() const {
    return budgetBytes_;
}

// Drops the oldest snapshots, but never the current one or those after it, so the total may stay
// over budget. With currentIndex 3 at most three go, and the current snapshot then sits at index
// 0. The caller must lower its own indices by the returned count.
int SnapshotHistory::TrimToBudget(int currentIndex) {
    assert(currentIndex >= 0 && currentIndex < Count());
    int dropped = 0;
    while (storedBytes_ > budgetBytes_ && currentIndex - dropped > 0) {
        Forget(snapshots_.front());
        snapshots_.pop_front();
        ++dropped;
    }
    return dropped;
}

// The returned id already carries a reference for the snapshot being built, whether the block is
// new or shared.
SnapshotHistory::BlockId SnapshotHistory::Store(std::span<const uint8_t> canvas, int tile, BlockId same) {
    const TileRect rect = grid_.Tile(tile);
    tileBytes_.resize(rect.Bytes());
    ForEachTileRow(grid_, rect, [&](size_t canvasOffset, size_t tileOffset, size_t bytes) {
        std::memcpy(tileBytes_.data() + tileOffset, canvas.data() + canvasOffset, bytes);
    });
    if (const std::optional<uint32_t> colour = UniformTileIndex::ColourOf(tileBytes_)) {
        // The tile's byte size is part of the key, so tiles of different sizes do not share a
        // block even in the same colour.
        if (const auto known = uniform_.Find(*colour, tileBytes_.size())) {
            return Share(*known);
        }
        const BlockId id = NewBlock(std::span(tileBytes_).first(4), Kind::OneColour);
        uniform_.Add(*colour, tileBytes_.size(), id);
        return id;
    }
    // An unchanged tile is recognised by its compressed bytes, which spares decoding the old
    // block. If they differ, the tile is simply stored anew.
    const std::vector<uint8_t> compressed = compressor_.Compress(tileBytes_);
    // A block decodes one way only: the same bytes for a tile of the same size are the same pixels.
    if (same != kNoBlock && blocks_[same].Of() == Kind::Compressed &&
        std::equal(blocks_[same].Bytes().begin(), blocks_[same].Bytes().end(), compressed.begin(),
                   compressed.end())) {
        return Share(same);
    }
    return NewBlock(compressed, Kind::Compressed);
}

SnapshotHistory::BlockId SnapshotHistory::NewBlock(std::span<const uint8_t> bytes, Kind kind) {
    BlockId id = 0;
    if (freeIds_.empty()) {
        id = static_cast<BlockId>(blocks_.size());
        blocks_.emplace_back();
    } else {
        // Freed slots are reused and the rest never move to other indices, so ids held by
        // snapshots stay valid.
        id = freeIds_.back();
        freeIds_.pop_back();
    }
    Block& block = blocks_[id];
    // Copied out at its exact size: the budget counts what is really held, so no spare capacity
    // of the compressor's output may hide behind the block.
    assert(bytes.size() < Block::kOneColourBit);
    // Length and kind share one field, which is why the length must stay below the flag bit.
    block.size = static_cast<uint32_t>(bytes.size()) | (kind == Kind::OneColour ? Block::kOneColourBit : 0U);
    // Left uninitialised, as it is written at once (the web toolchain's library has no
    // make_unique_for_overwrite).
    block.bytes = std::unique_ptr<uint8_t[]>(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), block.bytes.get());
    block.references = 1;
    storedBytes_ += bytes.size() + sizeof(Block);
    return id;
}

SnapshotHistory::BlockId SnapshotHistory::Share(BlockId id) {
    // Every tile counts separately: a snapshot of 12 equally large tiles in one colour holds 12
    // references to one block.
    ++blocks_[id].references;
    return id;
}

void SnapshotHistory::Release(BlockId id) {
    Block& block = blocks_[id];
    assert(block.references > 0);
    if (--block.references > 0) {
        return;
    }
    // The size is read before it is cleared below, and the amount matches what NewBlock added.
    storedBytes_ -= block.Bytes().size() + sizeof(Block);
    block.bytes.reset();
    block.size = 0;
    // The index must drop the id before it can be reused, or a later lookup of this colour could
    // return a block with other pixels.
    uniform_.Forget(id);
    freeIds_.push_back(id);
}

void SnapshotHistory::Push(Snapshot snapshot) {
    storedBytes_ += SnapshotBytes();
    snapshots_.push_back(std::move(snapshot));
}

void SnapshotHistory::Forget(const Snapshot& snapshot) {
    for (const BlockId id : snapshot.tiles) {
        Release(id);
    }
    storedBytes_ -= SnapshotBytes();
}

size_t SnapshotHistory::SnapshotBytes() const {
    // The grid is fixed, so this is the same for each snapshot and what Push adds, Forget takes
    // away exactly.
    return sizeof(Snapshot) + static_cast<size_t>(grid_.Count()) * sizeof(BlockId);
}

bool SnapshotHistory::WriteTiles(const Snapshot& snapshot, const std::vector<uint8_t>& wanted,
                                 std::span<uint8_t> canvas) {
    const auto block = [&](int tile) -> const Block& {
        return blocks_[snapshot.tiles[static_cast<size_t>(tile)]];
    };
    const auto toDecode = [&](int tile) {
        return wanted[static_cast<size_t>(tile)] != 0 && block(tile).Of() == Kind::Compressed;
    };
    // Everything is decoded before the canvas is touched, so a failed block leaves the canvas as
    // it was.
    size_t total = 0;
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        total += toDecode(tile) ? grid_.Tile(tile).Bytes() : 0;
    }
    decoded_.resize(total);
    size_t offset = 0;
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        if (toDecode(tile)) {
            const size_t bytes = grid_.Tile(tile).Bytes();
            if (!compressor_.Decompress(block(tile).Bytes(), std::span(decoded_).subspan(offset, bytes))) {
                return false;
            }
            offset += bytes;
        }
    }
    offset = 0;
    for (int tile = 0; tile < grid_.Count(); ++tile) {
        if (wanted[static_cast<size_t>(tile)] == 0) {
            continue;
        }
        const TileRect rect = grid_.Tile(tile);
        if (toDecode(tile)) {
            ForEachTileRow(grid_, rect, [&](size_t canvasOffset, size_t tileOffset, size_t bytes) {
                std::memcpy(canvas.data() + canvasOffset, decoded_.data() + offset + tileOffset, bytes);
            });
            // Both passes visit tiles in the same order and advance only past decoded ones. If
            // tiles 0 and 2 are compressed and tile 1 is one colour, tile 2's pixels directly
            // follow tile 0's.
            offset += rect.Bytes();
        } else {
            PaintOneColour(rect, block(tile).Bytes(), canvas);
        }
    }
    return true;
}

// Overwrites the scratch buffer that Store also uses, so colour must not point into it.
void SnapshotHistory::PaintOneColour(const TileRect& rect, std::span<const uint8_t> colour,
                                     std::span<uint8_t> canvas) {
    // One row of the colour, copied into every row of the tile.
    tileBytes_.resize(static_cast<size_t>(rect.width) * 4);
    for (size_t i = 0; i < tileBytes_.size(); i += 4) {
        std::memcpy(tileBytes_.data() + i, colour.data(), 4);
    }
    ForEachTileRow(grid_, rect, [&](size_t canvasOffset, size_t, size_t bytes) {
        std::memcpy(canvas.data() + canvasOffset, tileBytes_.data(), bytes);
    });
}

} // namespace quillory
