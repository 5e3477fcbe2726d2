#include "backend/services/Lz4Compressor.h"

#include <lz4.h>

namespace quillory {

namespace {

bool FitsInt(size_t size) {
    return size <= static_cast<size_t>(LZ4_MAX_INPUT_SIZE);
}

} // namespace

std::vector<uint8_t> Lz4Compressor::Compress(std::span<const uint8_t> data) {
    // Blocks past LZ4's input limit (about 2 GB) never occur here: the largest is a canvas.
    if (!FitsInt(data.size())) {
        return {};
    }
    const int size = static_cast<int>(data.size());
    scratch_.resize(static_cast<size_t>(LZ4_compressBound(size)));
    const int written = LZ4_compress_default(reinterpret_cast<const char*>(data.data()),
                                             reinterpret_cast<char*>(scratch_.data()), size,
                                             static_cast<int>(scratch_.size()));
    // The output buffer is the library's worst-case bound, so the call cannot run out of room.
    if (written <= 0) {
        return {};
    }
    return {scratch_.begin(), scratch_.begin() + written};
}

bool Lz4Compressor::Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) {
    if (!FitsInt(block.size()) || !FitsInt(destination.size())) {
        return false;
    }
    // The safe decoder never reads or writes past either buffer and fails on a malformed block;
    // a block of another size decodes to another length, which is refused too.
    const int produced = LZ4_decompress_safe(
        reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(destination.data()),
        static_cast<int>(block.size()), static_cast<int>(destination.size()));
    return produced >= 0 && static_cast<size_t>(produced) == destination.size();
}

} // namespace quillory
