// The history's blocks of one-colour tiles, by colour and tile size: the white of a sheet and the
// inside of a fill come as many equal tiles, and each kind is held once. It names
// blocks without holding them: the history drops an entry when it lets its block go. Kept small
// (the most recent kCapacity kinds), so it is no part of the history's budget.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace quillory {

class UniformTileIndex {
public:
    static constexpr size_t kCapacity = 32;

    // The tile's one colour (its first pixel's bytes), or none when two of its pixels differ.
    static std::optional<uint32_t> ColourOf(std::span<const uint8_t> tile) {
        if (tile.size() < 4) {
            return std::nullopt;
        }
        // Every pixel equals the one after it exactly when all are equal.
        if (std::memcmp(tile.data(), tile.data() + 4, tile.size() - 4) != 0) {
            return std::nullopt;
        }
        uint32_t colour = 0;
        std::memcpy(&colour, tile.data(), sizeof colour);
        return colour;
    }

    std::optional<uint32_t> Find(uint32_t colour, size_t tileBytes) const {
        for (const Entry& entry : entries_) {
            if (entry.colour == colour && entry.tileBytes == tileBytes) {
                return entry.block;
            }
        }
        return std::nullopt;
    }

    void Add(uint32_t colour, size_t tileBytes, uint32_t block) {
        if (entries_.size() == kCapacity) {
            entries_.erase(entries_.begin());
        }
        entries_.push_back({colour, tileBytes, block});
    }

    void Forget(uint32_t block) {
        std::erase_if(entries_, [block](const Entry& entry) { return entry.block == block; });
    }

private:
    struct Entry {
        uint32_t colour;
        size_t tileBytes;
        uint32_t block;
    };
    std::vector<Entry> entries_;
};

} // namespace quillory
