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
    // Level 1, from measuring canvases in bench_history: a few strokes and fills take 7.7 KB, a busy
    // picture 87 KB, in about 0.5 and 1.9 ms. Level 3 is the same; level 6 saves up to 15% of the
    // bytes at up to eight times the time.
    static constexpr int kDefaultLevel = 1;

    explicit ZstdCompressor(int level = kDefaultLevel);
    ~ZstdCompressor() override;
    ZstdCompressor(const ZstdCompressor&) = delete;
    ZstdCompressor& operator=(const ZstdCompressor&) = delete;
    ZstdCompressor(ZstdCompressor&&) = delete;
    ZstdCompressor& operator=(ZstdCompressor&&) = delete;

    std::vector<uint8_t> Compress(std::span<const uint8_t> data) override;
    bool Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) override;

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
    std::vector<uint8_t> scratch_; // reused output buffer, so the returned block is sized exactly
};

} // namespace quillory
