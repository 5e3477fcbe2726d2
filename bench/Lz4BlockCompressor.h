// LZ4's high-compression mode behind the Compressor seam, measured beside the app's fast LZ4
// (backend/services/Lz4Compressor) and zstd for the undo tiles in bench_history: it saves bytes
// at many times the record time, so the app does not use it.
#pragma once

#include <cstdint>
#include <lz4.h>
#include <lz4hc.h>
#include <span>
#include <vector>

#include "platform/Compression.h"

namespace quillory {

class Lz4BlockCompressor : public Compressor {
public:
    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override {
        const int size = static_cast<int>(data.size());
        scratch_.resize(static_cast<size_t>(LZ4_compressBound(size)));
        const int written = LZ4_compress_HC(reinterpret_cast<const char*>(data.data()),
                                            reinterpret_cast<char*>(scratch_.data()), size,
                                            static_cast<int>(scratch_.size()), LZ4HC_CLEVEL_DEFAULT);
        return {scratch_.begin(), scratch_.begin() + written};
    }

    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override {
        const int produced = LZ4_decompress_safe(
            reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(destination.data()),
            static_cast<int>(block.size()), static_cast<int>(destination.size()));
        return produced == static_cast<int>(destination.size());
    }

private:
    std::vector<uint8_t> scratch_;
};

} // namespace quillory
