#include "pixels/SnapshotHistory.h"

#include <algorithm>
#include <cassert>

namespace quillory {

SnapshotHistory::SnapshotHistory(Compressor& compressor, size_t budgetBytes)
    : compressor_(compressor), budgetBytes_(budgetBytes) {}

void SnapshotHistory::Append(std::span<const uint8_t> canvas) {
    Snapshot snapshot{compressor_.Compress(canvas), canvas.size()};
    // The budget counts what is really held, so no spare capacity may hide behind the block.
    snapshot.block.shrink_to_fit();
    storedBytes_ += snapshot.block.size();
    snapshots_.push_back(std::move(snapshot));
}

void SnapshotHistory::RemoveNewest(int n) {
    assert(n >= 0 && n <= Count());
    for (int i = 0; i < n; ++i) {
        storedBytes_ -= snapshots_.back().block.size();
        snapshots_.pop_back();
    }
}

int SnapshotHistory::Count() const {
    return static_cast<int>(snapshots_.size());
}

bool SnapshotHistory::CopyOut(int index, std::span<uint8_t> canvas) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    const Snapshot& snapshot = snapshots_[static_cast<size_t>(index)];
    if (snapshot.canvasBytes != canvas.size()) {
        return false;
    }
    // A damaged block is only known as such once decoded to its end, so it is decoded aside and
    // the canvas receives the bytes only when they are whole: one extra canvas copy per undo.
    restored_.resize(canvas.size());
    if (!compressor_.Decompress(snapshot.block, restored_)) {
        return false;
    }
    std::copy(restored_.begin(), restored_.end(), canvas.begin());
    return true;
}

size_t SnapshotHistory::StoredBytes() const {
    return storedBytes_;
}

size_t SnapshotHistory::BudgetBytes() const {
    return budgetBytes_;
}

int SnapshotHistory::TrimToBudget(int currentIndex) {
    assert(currentIndex >= 0 && currentIndex < Count());
    int dropped = 0;
    while (storedBytes_ > budgetBytes_ && currentIndex - dropped > 0) {
        storedBytes_ -= snapshots_.front().block.size();
        snapshots_.pop_front();
        ++dropped;
    }
    return dropped;
}

} // namespace quillory
