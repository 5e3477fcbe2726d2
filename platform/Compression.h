// Lossless compression of byte blocks, for snapshots and large stored values. What Decompress
// returns is exactly what was compressed. The engine's compressor (Services::compressor) keeps the
// board's undo tiles, compressed at every stroke and decoded at every undo, so it is a fast one.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillory {

class Compressor {
public:
    virtual ~Compressor() = default;
    virtual std::vector<uint8_t> Compress(std::span<const uint8_t> data) = 0;
    // Writes exactly destination.size() bytes; false when the block is damaged or of another size.
    virtual bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    Compressor() = default;
    Compressor(const Compressor&) = default;
    Compressor& operator=(const Compressor&) = default;
    Compressor(Compressor&&) = default;
    Compressor& operator=(Compressor&&) = default;
};

} // namespace quillory
