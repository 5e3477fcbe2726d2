// LZ4 behind the Compressor seam, measured against zstd for undo snapshots. It lives with the
// benchmarks only: the app keeps zstd (see the figures in bench_history).
#pragma once

#include <climits>
#include <cstdint>
#include <lz4.h>
#include <lz4hc.h>
#include <span>
#include <vector>

#include "platform/Compression.h"

namespace quillory {

class Lz4BlockCompressor : public Compressor {
public:
    enum class Mode { Fast, HighCompression };
    explicit Lz4BlockCompressor(Mode mode) : mode_(mode) {}

    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override {
        const int size = static_cast<int>(data.size());
        scratch_.resize(static_cast<size_t>(LZ4_compressBound(size)));
        const auto* source = reinterpret_cast<const char*>(data.data());
        auto* target = reinterpret_cast<char*>(scratch_.data());
        const int capacity = static_cast<int>(scratch_.size());
        const int written = mode_ == Mode::Fast
                                ? LZ4_compress_default(source, target, size, capacity)
                                : LZ4_compress_HC(source, target, size, capacity, LZ4HC_CLEVEL_DEFAULT);
        return {scratch_.begin(), scratch_.begin() + written};
    }

    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override {
        const int produced = LZ4_decompress_safe(
            reinterpret_cast<const char*>(block.data()), reinterpret_cast<char*>(destination.data()),
            static_cast<int>(block.size()), static_cast<int>(destination.size()));
        return produced == static_cast<int>(destination.size());
    }

private:
    Mode mode_;
    std::vector<uint8_t> scratch_;
};

} // namespace quillory
