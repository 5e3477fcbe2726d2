#include "backend/services/ZstdCompressor.h"

#include <zstd.h>

namespace quillory {

struct ZstdCompressor::Contexts {
    ZSTD_CCtx* compress = ZSTD_createCCtx();
    ZSTD_DCtx* decompress = ZSTD_createDCtx();

    Contexts() = default;
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;
    Contexts(Contexts&&) = delete;
    Contexts& operator=(Contexts&&) = delete;
    ~Contexts() {
        ZSTD_freeCCtx(compress);
        ZSTD_freeDCtx(decompress);
    }
};

ZstdCompressor::ZstdCompressor(int level) : contexts_(std::make_unique<Contexts>()) {
    ZSTD_CCtx_setParameter(contexts_->compress, ZSTD_c_compressionLevel, level);
    ZSTD_CCtx_setParameter(contexts_->compress, ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setParameter(contexts_->compress, ZSTD_c_contentSizeFlag, 1);
}

ZstdCompressor::~ZstdCompressor() = default;

std::vector<uint8_t> ZstdCompressor::Compress(std::span<const uint8_t> data) {
    scratch_.resize(ZSTD_compressBound(data.size()));
    const size_t written =
        ZSTD_compress2(contexts_->compress, scratch_.data(), scratch_.size(), data.data(), data.size());
    // The output buffer is the library's worst-case bound, so the only failure left is running out
    // of memory inside zstd, which the caller cannot recover from either.
    if (ZSTD_isError(written) != 0U) {
        return {};
    }
    return std::vector<uint8_t>(scratch_.begin(), scratch_.begin() + static_cast<std::ptrdiff_t>(written));
}

bool ZstdCompressor::Decompress(std::span<const uint8_t> block, std::span<uint8_t> destination) {
    // Exactly one frame, of exactly the expected content size: trailing bytes or a different size
    // mean the block is not the one that was stored.
    if (ZSTD_findFrameCompressedSize(block.data(), block.size()) != block.size()) {
        return false;
    }
    if (ZSTD_getFrameContentSize(block.data(), block.size()) != destination.size()) {
        return false;
    }
    const size_t produced = ZSTD_decompressDCtx(contexts_->decompress, destination.data(), destination.size(),
                                                block.data(), block.size());
    return ZSTD_isError(produced) == 0U && produced == destination.size();
}

} // namespace quillory
