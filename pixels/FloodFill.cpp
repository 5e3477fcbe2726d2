#include "pixels/FloodFill.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace quillory {

namespace {

constexpr ByteColor kInsideSlot{1, 0, 0, 0}; // a lock-mask slot of a region pixel
// Similarity is worked out lazily in blocks of a row, so a small shape does not pay for whole rows.
constexpr int kBlockPixels = 64;

// Copies of one pixel, kept ready to be written a block at a time: memcpy of a block measures
// faster than a loop of pixel stores, which the compiler keeps to the baseline vector width.
class PixelBlock {
public:
    explicit PixelBlock(ByteColor color) {
        for (size_t i = 0; i < kPixels; ++i) {
            std::memcpy(bytes_ + i * 4, &color, 4);
        }
    }

    // Writes `count` copies of the pixel.
    void Fill(uint8_t* out, int count) const {
        size_t left = static_cast<size_t>(count) * 4;
        for (; left >= sizeof bytes_; left -= sizeof bytes_, out += sizeof bytes_) {
            std::memcpy(out, bytes_, sizeof bytes_);
        }
        std::memcpy(out, bytes_, left);
    }

private:
    static constexpr size_t kPixels = 64;
    uint8_t bytes_[kPixels * 4]{}; // then filled with the pixel by the constructor
};

} // namespace

static_assert(sizeof(ByteColor) == 4, "a ByteColor is written as one RGBA word");

// Consecutive blocks still to be worked out are done in one run.
void FloodFill::Prepare(int y, int begin, int end) {
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(decision_.width);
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
        const int count = std::min(block * kBlockPixels, decision_.width) - x;
        const size_t at = first + static_cast<size_t>(x);
        similarity_.MarkRun(decision_.Pixel(decision_.Index(x, y)), count, open_.data() + at);
    }
}

uint8_t* FloodFill::Row(int y) {
    return open_.data() + static_cast<size_t>(y) * static_cast<size_t>(decision_.width);
}

int FloodFill::RunBegin(int y, int x) {
    const uint8_t* row = Row(y);
    int begin = x;
    while (begin > 0) {
        const int blockStart = (begin - 1) / kBlockPixels * kBlockPixels;
        Prepare(y, blockStart, begin);
        while (begin > blockStart && row[begin - 1] != 0) {
            --begin;
        }
        if (begin > blockStart) {
            break; // stopped on a closed pixel
        }
    }
    return begin;
}

// Runs through blocks already worked out are searched in one go; blocks not yet worked out are
// prepared ahead in growing steps, so a long run costs few calls and a short one little waste.
int FloodFill::RunEnd(int y, int x) {
    const uint8_t* row = Row(y);
    const uint8_t* ready = blockReady_.data() + static_cast<size_t>(y) * static_cast<size_t>(blocksPerRow_);
    int aheadBlocks = 1;
    for (int end = x; end < decision_.width;) {
        int block = end / kBlockPixels;
        if (ready[block] == 0) {
            Prepare(y, end, std::min(decision_.width, (block + aheadBlocks) * kBlockPixels));
            aheadBlocks *= 2;
        }
        while (block < blocksPerRow_ && ready[block] != 0) {
            ++block;
        }
        const int limit = std::min(decision_.width, block * kBlockPixels);
        const void* closed = std::memchr(row + end, 0, static_cast<size_t>(limit - end));
        if (closed != nullptr) {
            return static_cast<int>(static_cast<const uint8_t*>(closed) - row);
        }
        end = limit;
    }
    return decision_.width;
}

// Queues the start of every open run of row y that overlaps [begin, end).
void FloodFill::QueueRuns(int y, int begin, int end, const Span& from) {
    if (begin >= end) {
        return;
    }
    Prepare(y, begin, end);
    const uint8_t* row = Row(y);
    int x = begin;
    while (x < end) {
        const auto* open = static_cast<const uint8_t*>(std::memchr(row + x, 1, static_cast<size_t>(end - x)));
        if (open == nullptr) {
            return;
        }
        const auto* closed =
            static_cast<const uint8_t*>(std::memchr(open, 0, static_cast<size_t>(row + end - open)));
        x = closed == nullptr ? end : static_cast<int>(closed - row);
        pending_.push_back({static_cast<int>(open - row), y, x, from});
    }
}

// The rows above and below a new span; toward the span it came from, only beyond that span's ends.
void FloodFill::QueueNeighbours(const Span& span, const Span& from) {
    for (const int y : {span.y - 1, span.y + 1}) {
        if (y < 0 || y >= decision_.height) {
            continue;
        }
        if (y == from.y) {
            QueueRuns(y, span.begin, std::min(span.end, from.begin), span);
            QueueRuns(y, std::max(span.begin, from.end), span.end, span);
        } else {
            QueueRuns(y, span.begin, span.end, span);
        }
    }
}

bool FloodFill::Search(const ConstPictureView& decision, int x, int y) {
    assert(decision.channels == 4 && decision.bytes.size() >= decision.ByteCount());
    decision_ = decision;
    blocksPerRow_ = (decision.width + kBlockPixels - 1) / kBlockPixels;
    open_.resize(static_cast<size_t>(decision.width) * static_cast<size_t>(decision.height));
    blockReady_.assign(static_cast<size_t>(blocksPerRow_) * static_cast<size_t>(decision.height), 0);
    pending_.clear();
    spans_.clear();
    const uint8_t* seed = decision.Pixel(decision.Index(x, y));
    similarity_ = SeedSimilarity({seed[0], seed[1], seed[2], seed[3]});
    Prepare(y, x, x + 1);
    pending_.push_back({x, y, x, {-1, 0, 0}}); // the seed comes from no span
    size_t pixels = 0;
    while (!pending_.empty()) {
        const RunStart start = pending_.back();
        pending_.pop_back();
        if (Row(start.y)[start.x] == 0) {
            continue; // taken by another span since it was queued; spans take whole runs
        }
        const int begin = RunBegin(start.y, start.x);
        const int end = RunEnd(start.y, start.knownOpenTo);
        std::memset(Row(start.y) + begin, 0, static_cast<size_t>(end - begin));
        const Span span{start.y, begin, end};
        spans_.push_back(span);
        pixels += static_cast<size_t>(end - begin);
        QueueNeighbours(span, start.from);
    }
    // The seed joins its region only through a neighbour that looks back at it, so a seed that
    // stands alone leaves nothing.
    regionPixels_ = pixels > 1 ? pixels : 0;
    if (regionPixels_ == 0) {
        return false;
    }
    OrderSpans();
    return true;
}

// Counting sort by row, then by column within a row: the writes then walk each buffer once, in order.
void FloodFill::OrderSpans() {
    rowStart_.assign(static_cast<size_t>(decision_.height) + 1, 0);
    for (const Span& span : spans_) {
        ++rowStart_[static_cast<size_t>(span.y) + 1];
    }
    for (size_t y = 1; y < rowStart_.size(); ++y) {
        rowStart_[y] += rowStart_[y - 1];
    }
    ordered_.resize(spans_.size());
    for (const Span& span : spans_) {
        ordered_[rowStart_[static_cast<size_t>(span.y)]++] = span;
    }
    // rowStart_[y] now holds where row y + 1 begins; each row's few spans are put in column order.
    size_t first = 0;
    for (int y = 0; y < decision_.height; ++y) {
        const size_t end = rowStart_[static_cast<size_t>(y)];
        if (end - first > 1) {
            std::sort(ordered_.begin() + static_cast<std::ptrdiff_t>(first),
                      ordered_.begin() + static_cast<std::ptrdiff_t>(end),
                      [](const Span& a, const Span& b) { return a.begin < b.begin; });
        }
        first = end;
    }
    spans_.swap(ordered_);
}

// Every byte of the mask is written once: zeros up to each span, the region's slots, zeros after.
void FloodFill::WriteLock(std::vector<uint8_t>& lock, bool found) const {
    const size_t bytes = decision_.ByteCount();
    lock.resize(bytes);
    size_t zeroFrom = 0;
    if (found) {
        const PixelBlock inside(kInsideSlot);
        for (const Span& span : spans_) {
            const size_t spanStart = decision_.Index(span.begin, span.y);
            std::memset(lock.data() + zeroFrom, 0, spanStart - zeroFrom);
            inside.Fill(lock.data() + spanStart, span.end - span.begin);
            zeroFrom = spanStart + static_cast<size_t>(span.end - span.begin) * 4;
        }
    }
    std::memset(lock.data() + zeroFrom, 0, bytes - zeroFrom);
}

void FloodFill::FillSolid(const ConstPictureView& decision, int x, int y, const PictureView& canvas,
                          ByteColor color, std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height && canvas.channels == 4);
    assert(canvas.Contains(x, y));
    const uint8_t* seed = decision.Pixel(decision.Index(x, y));
    if (ByteColor{seed[0], seed[1], seed[2], seed[3]} == color) {
        return; // already filled with this colour
    }
    const bool found = Search(decision, x, y);
    WriteLock(lock, found);
    if (!found) {
        return;
    }
    const PixelBlock paint(color);
    for (const Span& span : spans_) {
        paint.Fill(canvas.Pixel(canvas.Index(span.begin, span.y)), span.end - span.begin);
    }
}

void FloodFill::FillPattern(const ConstPictureView& decision, int x, int y, const PictureView& canvas,
                            const PatternView& pattern, std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height && canvas.channels == 4);
    assert(canvas.Contains(x, y));
    const bool found = Search(decision, x, y);
    WriteLock(lock, found);
    if (!found || pattern.IsEmpty()) {
        return;
    }
    for (const Span& span : spans_) {
        pattern.CopyRun(canvas.Pixel(canvas.Index(span.begin, span.y)), span.begin, span.y,
                        span.end - span.begin);
    }
}

void FloodFill::MarkRegion(const ConstPictureView& decision, int x, int y, std::vector<uint8_t>& lock) {
    assert(decision.Contains(x, y));
    WriteLock(lock, Search(decision, x, y));
}

} // namespace quillory
