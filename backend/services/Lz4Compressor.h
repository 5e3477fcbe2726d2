// Compressor over liblz4's block format, for the undo history's tiles: it compresses a tile of a
// painted canvas at a few GB/s and decodes faster still. A block carries no size or checksum of
// its own; Decompress refuses one that does not decode to exactly the expected size.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Compression.h"

namespace quillory {

class Lz4Compressor : public Compressor {
public:
    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override;
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override;

private:
    std::vector<uint8_t> scratch_; // reused output buffer, so the returned block is sized exactly
};

} // namespace quillory
