// Compressor over libzstd: one zstd frame per block, with the content size and a checksum in the
// frame, so a damaged or foreign block is refused instead of decoding into wrong bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/Compression.h"

namespace quillory {

class ZstdCompressor : public Compressor {
public:
    // Level 1 was chosen by measuring canvases in bench_history: a white canvas with a few strokes
    // and fills takes a few KB, and higher levels cost more time than they save in bytes.
    static constexpr int kDefaultLevel = 1;

    explicit ZstdCompressor(int level = kDefaultLevel);
    ~ZstdCompressor() override;
    ZstdCompressor(const ZstdCompressor&) = delete;
    ZstdCompressor& operator=(const ZstdCompressor&) = delete;

    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override;
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
    std::vector<uint8_t> scratch_; // reused output buffer, so the returned block is sized exactly
};

} // namespace quillory
