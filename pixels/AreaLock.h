// The lock a paint write honours. Off, every canvas pixel may be painted; on, a pixel may be
// painted only when the first byte of its four-byte slot in the lock mask is exactly 1.
// The mask is laid out like the canvas and owned by the board.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace quillory {

struct AreaLock {
    std::span<const uint8_t> mask; // empty: the lock is off

    // The lock of a board: its mask when area lock is on, none otherwise.
    static AreaLock When(bool useLockArea, std::span<const uint8_t> lockMask) {
        return useLockArea ? AreaLock{lockMask} : AreaLock{};
    }

    bool IsOn() const { return !mask.empty(); }
    // `index` is the first byte of the pixel's slot, the same index as in the canvas.
    bool Allows(size_t index) const {
        if (mask.empty()) {
            return true;
        }
        assert(index < mask.size());
        return mask[index] == 1;
    }
};

} // namespace quillory
