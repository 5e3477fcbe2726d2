#include "pixels/FloodFill.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "pixels/FloodFillWalk.h"

namespace quillory {

namespace {

constexpr uint8_t kClosed = 0;               // FloodFill::kClosed
constexpr ByteColor kInsideSlot{1, 0, 0, 0}; // a lock-mask slot of a region pixel

// The first pixel of row[x, end) that is not open, or `end`.
int FindNotOpen(const uint8_t* row, int x, int end) {
    const void* closed = std::memchr(row + x, kClosed, static_cast<size_t>(end - x));
    return closed == nullptr ? end : static_cast<int>(static_cast<const uint8_t*>(closed) - row);
}

} // namespace

static_assert(sizeof(ByteColor) == 4, "a ByteColor is written as one RGBA word");

// Four pixels one by one: the next run of a narrow region is close by.
int FloodFill::FindOpen(const uint8_t* row, int x, int end) {
    for (const int inlineEnd = std::min(end, x + 4); x < inlineEnd; ++x) {
        if (row[x] == kOpen) {
            return x;
        }
    }
    if (x >= end) {
        return end;
    }
    const void* open = std::memchr(row + x, kOpen, static_cast<size_t>(end - x));
    return open == nullptr ? end : static_cast<int>(static_cast<const uint8_t*>(open) - row);
}

// Consecutive blocks still to be worked out are done in one run.
void FloodFill::PrepareBlocks(int y, int begin, int end) {
    uint8_t* ready = blockReady_.data() + static_cast<size_t>(y) * static_cast<size_t>(blocksPerRow_);
    const int lastBlock = (end - 1) / kBlockPixels;
    for (int block = begin / kBlockPixels; block <= lastBlock; ++block) {
        if (ready[block] != 0) {
            continue;
        }
        const int runStart = block;
        while (block <= lastBlock && ready[block] == 0) {
            ready[block++] = 1;
        }
        const int x = runStart * kBlockPixels;
        const int count = std::min(block * kBlockPixels, width_) - x;
        similarity_.MarkRun(decision_.Pixel(decision_.Index(x, y)), count, Row(y) + x);
        PrefetchBeside(x, y, count);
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

uint8_t* FloodFill::Row(int y) {
    return open_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
}

bool FloodFill::OpenAt(int y, int x) {
    if (y < 0 || y >= height_) {
        return false;
    }
    PrepareBlocks(y, x, x + 1);
    return Row(y)[x] == kOpen;
}

// A block at a time: a run reaches left of where it was found only as far as its region widens.
int FloodFill::LongRunBegin(int y, int x) {
    const uint8_t* row = Row(y);
    while (x > 0) {
        const int blockStart = (x - 1) / kBlockPixels * kBlockPixels;
        PrepareBlocks(y, blockStart, x);
        while (x > blockStart && row[x - 1] == kOpen) {
            --x;
        }
        if (x > blockStart) {
            break; // stopped on a closed pixel
        }
    }
    return x;
}

// The rest of the first block, then through all the blocks already worked out in one go; blocks
// not yet worked out are prepared ahead in growing steps, so a long run costs few calls.
int FloodFill::LongRunEnd(int y, int x) {
    const uint8_t* row = Row(y);
    const uint8_t* ready = blockReady_.data() + static_cast<size_t>(y) * static_cast<size_t>(blocksPerRow_);
    int aheadBlocks = 1;
    for (bool first = true; x < width_; first = false) {
        int block = x / kBlockPixels;
        if (ready[block] == 0) {
            PrepareBlocks(y, x, std::min(width_, (block + aheadBlocks) * kBlockPixels));
            aheadBlocks *= 2;
        }
        ++block;
        while (!first && block < blocksPerRow_ && ready[block] != 0) {
            ++block;
        }
        const int limit = std::min(width_, block * kBlockPixels);
        const int closed = FindNotOpen(row, x, limit);
        if (closed < limit) {
            return closed;
        }
        x = limit;
    }
    return width_;
}

void FloodFill::Start(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock) {
    assert(decision.channels == 4 && decision.bytes.size() >= decision.ByteCount());
    assert(decision.Contains(x, y));
    decision_ = decision;
    width_ = decision.width;
    height_ = decision.height;
    blocksPerRow_ = (width_ + kBlockPixels - 1) / kBlockPixels;
    const size_t pixels = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    open_.resize(pixels);
    wordsPerRow_ = (width_ + 63) / 64;
    const size_t markWords = static_cast<size_t>(wordsPerRow_) * static_cast<size_t>(height_);
    if (deferred_.size() != markWords) {
        deferred_.assign(markWords, 0); // all clear between searches, each clearing what it marked
    }
    blockReady_.assign(static_cast<size_t>(blocksPerRow_) * static_cast<size_t>(height_), 0);
    lockRowSet_.assign(static_cast<size_t>(height_), 0);
    deferredBegin_.assign(static_cast<size_t>(height_), width_);
    deferredEnd_.assign(static_cast<size_t>(height_), 0);
    pending_.clear();
    regionPixels_ = 0;
    lock.resize(decision.ByteCount());
    lock_ = lock.data();
    const uint8_t* seed = decision.Pixel(decision.Index(x, y));
    similarity_ = SeedSimilarity({seed[0], seed[1], seed[2], seed[3]});
}

// The seed joins its region only through a neighbour that looks back at it, so a seed that stands
// alone leaves nothing; whether it does is known before anything is written.
bool FloodFill::FindSeedRun(int x, int y, Span& run) {
    PrepareBlocks(y, x, x + 1);
    run = {y, LongRunBegin(y, x), LongRunEnd(y, x + 1), -1, 0, 0};
    return run.end - run.begin > 1 || OpenAt(y - 1, x) || OpenAt(y + 1, x);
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

// The deferred pixels of each row, in order: the canvas and the mask are written a row at a time,
// and the marks are cleared for the next search.
template <typename Paint> void FloodFill::WriteDeferred(const Paint& paint) {
    uint32_t inside = 0;
    std::memcpy(&inside, &kInsideSlot, sizeof inside);
    for (int y = 0; y < height_; ++y) {
        const int begin = deferredBegin_[static_cast<size_t>(y)];
        const int end = deferredEnd_[static_cast<size_t>(y)];
        if (begin >= end) {
            continue;
        }
        uint8_t* lockRow = lock_ + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
        uint64_t* marks = deferred_.data() + static_cast<size_t>(y) * static_cast<size_t>(wordsPerRow_);
        if (lockRowSet_[static_cast<size_t>(y)] == 0) {
            StartLockRow(y, 0, 0); // all zeros, then the region's slots
        }
        paint.Marked(marks, y, begin, end, lockRow, inside);
        std::fill(marks + begin / 64, marks + (end - 1) / 64 + 1, uint64_t{0});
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
    Span seed{};
    const bool found = FindSeedRun(x, y, seed);
    if (found) {
        regionPixels_ = SpanWalk<Paint>(*this, paint).Run(seed);
        WriteDeferred(paint);
    }
    ZeroUntouchedLockRows();
    return found;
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
        Search(decision, x, y, NoSpans{decision.width},
               lock); // no pattern chosen yet: the region is locked alone
        return;
    }
    Search(decision, x, y, PatternSpans{canvas, pattern}, lock);
}

void FloodFill::MarkRegion(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock) {
    Search(decision, x, y, NoSpans{decision.width}, lock);
}

} // namespace quillory
