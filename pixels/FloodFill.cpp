#include "pixels/FloodFill.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "pixels/FloodFillWalk.h"

namespace quillory {

namespace {

constexpr int kAllReadyShare = 4; // the share of the canvas's blocks, 1 / this

} // namespace

static_assert(sizeof(ByteColor) == 4, "a ByteColor is written as one RGBA word");

// Consecutive blocks still to be worked out are done in one run.
void FloodFill::PrepareBlocks(int y, int begin, int end) {
    uint8_t* ready = blockReady_.data() + static_cast<size_t>(y + 1) * static_cast<size_t>(blocksPerRow_);
    const int lastBlock = (end - 1) / kBlockPixels;
    for (int block = begin / kBlockPixels; block <= lastBlock; ++block) {
        if (ready[block] != 0) {
            continue;
        }
        const int runStart = block;
        while (block <= lastBlock && ready[block] == 0) {
            ready[block++] = 1;
        }
        preparedBlocks_ += block - runStart;
        const int x = runStart * kBlockPixels;
        const int count = std::min(block * kBlockPixels, width_) - x;
        uint64_t* words = open_.data() + RowWord(y) + x / kWordPixels;
        similarity_.MarkRun(decision_.Pixel(decision_.Index(x, y)), count, words);
        uint64_t* similar = similar_.data() + (words - open_.data());
        for (int w = 0; w < (count + kWordPixels - 1) / kWordPixels; ++w) {
            similar[w] = words[w]; // a word or two: not worth a call
        }
        PrefetchBeside(x, y, count);
    }
}

void FloodFill::PrepareAll() {
    for (int y = 0; y < height_; ++y) {
        PrepareBlocks(y, 0, width_);
    }
}

// A region reaches a block's rows above and below soon after the block itself, in a narrow region
// long before the hardware has seen a pattern to prefetch: their decision bytes are asked for now.
void FloodFill::PrefetchBeside(int x, int y, int count) const {
    constexpr size_t kLine = 64;
    if (count > 4 * kBlockPixels) {
        return; // a run this long is read in a pattern the hardware follows on its own
    }
    for (const int row : {y - 1, y + 1}) {
        if (row < 0 || row >= height_) {
            continue;
        }
        const uint8_t* first = decision_.Pixel(decision_.Index(x, row));
        for (size_t at = 0; at < static_cast<size_t>(count) * 4; at += kLine) {
            __builtin_prefetch(first + at);
        }
    }
}

void FloodFill::Start(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock) {
    assert(decision.channels == 4 && decision.bytes.size() >= decision.ByteCount());
    assert(decision.Contains(x, y));
    decision_ = decision;
    width_ = decision.width;
    height_ = decision.height;
    blocksPerRow_ = (width_ + kBlockPixels - 1) / kBlockPixels;
    wordsPerRow_ = (width_ + kWordPixels - 1) / kWordPixels;
    rowWords_ = wordsPerRow_ + 1;
    // The guard rows, and one word past the last: the last row's guard word after it.
    const size_t words = static_cast<size_t>(rowWords_) * static_cast<size_t>(height_ + 2) + 1;
    // Guards are cleared once a layout, and only prepared blocks are ever written: a new size must
    // start clear even where its word count equals the old one's, since the guards then fall on
    // words the old layout used for pixels.
    if (layoutWidth_ != width_ || layoutHeight_ != height_) {
        open_.assign(words, 0);
        similar_.assign(words, 0);
        layoutWidth_ = width_;
        layoutHeight_ = height_;
    }
    taken_.resize(static_cast<size_t>(wordsPerRow_));
    deferredRows_.assign(static_cast<size_t>(height_), 0);
    blockReady_.assign(static_cast<size_t>(blocksPerRow_) * static_cast<size_t>(height_ + 2), 0);
    std::fill_n(blockReady_.begin(), blocksPerRow_, uint8_t{1}); // the guard rows are all closed
    std::fill_n(blockReady_.end() - blocksPerRow_, blocksPerRow_, uint8_t{1});
    preparedBlocks_ = 0;
    allReadyAfter_ = blocksPerRow_ * height_ / kAllReadyShare;
    lockRowSet_.assign(static_cast<size_t>(height_), 0);
    pending_.clear();
    regionPixels_ = 0;
    lock.resize(decision.ByteCount());
    lock_ = lock.data();
    const uint8_t* seed = decision.Pixel(decision.Index(x, y));
    similarity_ = SeedSimilarity({seed[0], seed[1], seed[2], seed[3]});
}

// The first span of a row writes the whole row of the mask, zeros around its slots; later spans of
// the row write only their slots. Every byte is written once, and once more per region pixel while
// its row is still in the cache.
void FloodFill::StartLockRow(int y, int begin, int end) {
    lockRowSet_[static_cast<size_t>(y)] = 1;
    uint8_t* row = lock_ + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
    std::memset(row, 0, static_cast<size_t>(begin) * 4);
    std::memset(row + static_cast<size_t>(end) * 4, 0, static_cast<size_t>(width_ - end) * 4);
}

// The pixels taken but not yet written, similar and no longer open, row by row in order: the
// canvas and the mask are written a row at a time. A row of the mask no wide span has written is
// written whole from its marks, without reading it.
template <typename Paint> void FloodFill::WriteDeferred(const Paint& paint) {
    const uint32_t inside = inside_.Word();
    uint64_t* taken = taken_.data();
    for (int y = 0; y < height_; ++y) {
        if (deferredRows_[static_cast<size_t>(y)] == 0) {
            continue;
        }
        const uint8_t* ready =
            blockReady_.data() + static_cast<size_t>(y + 1) * static_cast<size_t>(blocksPerRow_);
        const uint64_t* open = open_.data() + RowWord(y);
        const uint64_t* similar = similar_.data() + RowWord(y);
        for (int w = 0; w < wordsPerRow_; ++w) {
            // Blocks not worked out this search hold an earlier search's bits.
            const uint64_t worked = uint64_t{0} - uint64_t{ready[w * kWordPixels / kBlockPixels] != 0};
            taken[w] = similar[w] & ~open[w] & worked;
        }
        uint8_t* lockRow = lock_ + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
        if (lockRowSet_[static_cast<size_t>(y)] == 0) {
            lockRowSet_[static_cast<size_t>(y)] = 1;
            WriteMarkedRow<Unmarked::Zero>(taken, width_, lockRow, inside);
        } else {
            WriteMarkedRow<Unmarked::Keep>(taken, width_, lockRow, inside);
        }
        paint.Marked(taken, y);
    }
}

// Rows the region never reached are zeroed, neighbouring ones in one go.
void FloodFill::ZeroUntouchedLockRows() {
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int y = 0; y < height_;) {
        if (lockRowSet_[static_cast<size_t>(y)] != 0) {
            ++y;
            continue;
        }
        const int first = y;
        while (y < height_ && lockRowSet_[static_cast<size_t>(y)] == 0) {
            ++y;
        }
        std::memset(lock_ + static_cast<size_t>(first) * rowBytes, 0,
                    static_cast<size_t>(y - first) * rowBytes);
    }
}

template <typename Paint>
bool FloodFill::Search(const ConstPictureView& decision, int x, int y, const Paint& paint,
                       std::vector<uint8_t>& lock) {
    Start(decision, x, y, lock);
    regionPixels_ = SpanWalk<Paint>(*this, paint).Run(x, y);
    if (regionPixels_ > 0) {
        WriteDeferred(paint);
    }
    ZeroUntouchedLockRows();
    return regionPixels_ > 0;
}

void FloodFill::FillSolid(const ConstPictureView& decision, int x, int y, const PictureView& canvas,
                          ByteColor color, std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height && canvas.channels == 4);
    assert(canvas.Contains(x, y));
    const uint8_t* seed = decision.Pixel(decision.Index(x, y));
    if (ByteColor{seed[0], seed[1], seed[2], seed[3]} == color) {
        return; // already filled with this colour
    }
    Search(decision, x, y, SolidSpans{canvas, WordFill(color)}, lock);
}

void FloodFill::FillPattern(const ConstPictureView& decision, int x, int y, const PictureView& canvas,
                            const PatternView& pattern, std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height && canvas.channels == 4);
    assert(canvas.Contains(x, y));
    if (pattern.IsEmpty()) {
        Search(decision, x, y, NoSpans{},
               lock); // no pattern chosen yet: the region is locked alone
        return;
    }
    Search(decision, x, y, PatternSpans{canvas, pattern}, lock);
}

void FloodFill::MarkRegion(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock) {
    Search(decision, x, y, NoSpans{}, lock);
}

} // namespace quillory
