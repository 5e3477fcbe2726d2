// The whole-canvas snapshots behind undo and redo, oldest first, each stored compressed. The list
// keeps to a budget of compressed bytes by forgetting its oldest snapshots when asked to trim;
// it never forgets the snapshot the canvas currently shows, nor the last one left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

#include "platform/Compression.h"

namespace quillory {

class SnapshotHistory {
public:
    // A canvas snapshot of a blank sheet takes a few KB compressed, a busy one some tens of KB:
    // 64 MiB keeps thousands of strokes while staying small on a tablet.
    static constexpr size_t kDefaultBudgetBytes = size_t{64} << 20;

    explicit SnapshotHistory(Compressor& compressor, size_t budgetBytes = kDefaultBudgetBytes);

    // Stores a compressed copy of the canvas as the newest snapshot.
    void Append(std::span<const uint8_t> canvas);
    // Forgets the n newest snapshots (0 <= n <= Count()).
    void RemoveNewest(int n);
    int Count() const;
    // Writes snapshot `index` (0 = oldest) into the canvas. False, with the canvas untouched, when
    // the index is out of range, the canvas is of another size, or the stored block is damaged.
    bool CopyOut(int index, std::span<uint8_t> canvas);
    // Compressed bytes held by all snapshots.
    size_t StoredBytes() const;
    size_t BudgetBytes() const;

    // While StoredBytes() exceeds the budget, forgets the oldest snapshot, stopping at the one at
    // currentIndex and at the last one. Returns how many were forgotten; an index counted from the
    // end of the list (such as the board's redo index) stays valid.
    int TrimToBudget(int currentIndex);

private:
    struct Snapshot {
        std::vector<uint8_t> block; // compressed canvas
        size_t canvasBytes = 0;     // size before compression
    };

    Compressor& compressor_;
    size_t budgetBytes_;
    size_t storedBytes_ = 0;
    std::deque<Snapshot> snapshots_;
    std::vector<uint8_t> restored_; // one canvas, reused: a damaged block never reaches the canvas
};

} // namespace quillory
