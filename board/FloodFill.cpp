#include "board/FloodFill.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "board/PixelWrites.h"

namespace quillory {

namespace {

constexpr uint32_t kLaneGuards = 0x01000100; // bit 8 of each 16-bit lane
constexpr uint32_t kLaneBytes = 0x00FF00FF;
constexpr ByteColor kInsideSlot{1, 0, 0, 0}; // a lock-mask slot of a region pixel

uint32_t Word(const uint8_t* bytes) {
    uint32_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Writes `count` copies of one pixel; the compiler turns this into wide stores.
void FillPixels(uint8_t* out, int count, ByteColor color) {
    const uint32_t word = Word(&color.r);
    for (int i = 0; i < count; ++i) {
        std::memcpy(out + static_cast<size_t>(i) * 4, &word, sizeof word);
    }
}

size_t ByteCount(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * CanvasView::kChannels;
}

} // namespace

static_assert(sizeof(ByteColor) == 4, "a ByteColor is written as one RGBA word");

// For a seed channel b >= 128 a channel a is similar exactly when a >= b - 128 (a can never exceed
// b + 128); for b < 128 exactly when a <= b + 128, that is 255 - a >= 127 - b. Flipping those
// channels turns the whole test into "every byte at least its threshold".
FloodFill::Threshold FloodFill::ThresholdFor(const uint8_t* seed) {
    uint8_t flip[4];
    uint8_t least[4];
    for (int c = 0; c < 4; ++c) {
        const bool low = seed[c] < 128;
        flip[c] = low ? 0xFF : 0x00;
        least[c] = static_cast<uint8_t>(low ? 127 - seed[c] : seed[c] - 128);
    }
    const uint32_t leastWord = Word(least);
    return {Word(flip), leastWord & kLaneBytes, (leastWord >> 8) & kLaneBytes};
}

void FloodFill::MarkSimilar(const uint8_t* rgba, int count, const Threshold& threshold, uint8_t* out) {
    for (int x = 0; x < count; ++x) {
        const uint32_t v = Word(rgba + static_cast<size_t>(x) * 4) ^ threshold.flip;
        // 256 + byte - least stays within its lane and keeps bit 8 exactly when byte >= least.
        const uint32_t even = (v & kLaneBytes) + kLaneGuards - threshold.evenBytes;
        const uint32_t odd = ((v >> 8) & kLaneBytes) + kLaneGuards - threshold.oddBytes;
        out[x] = static_cast<uint8_t>((even & odd & kLaneGuards) == kLaneGuards);
    }
}

void FloodFill::PrepareRow(const Decision& decision, int y) {
    if (rowReady_[static_cast<size_t>(y)] != 0) {
        return;
    }
    rowReady_[static_cast<size_t>(y)] = 1;
    const size_t first = static_cast<size_t>(y) * static_cast<size_t>(decision.width);
    MarkSimilar(decision.bytes.data() + first * 4, decision.width, threshold_, open_.data() + first);
}

// Queues the start of every open run of row y that overlaps [begin, end).
void FloodFill::QueueRuns(const Decision& decision, int y, int begin, int end) {
    PrepareRow(decision, y);
    const uint8_t* row = open_.data() + static_cast<size_t>(y) * static_cast<size_t>(decision.width);
    int x = begin;
    while (x < end) {
        const auto* open = static_cast<const uint8_t*>(std::memchr(row + x, 1, static_cast<size_t>(end - x)));
        if (open == nullptr) {
            return;
        }
        pending_.push_back({static_cast<int>(open - row), y});
        const auto* closed =
            static_cast<const uint8_t*>(std::memchr(open, 0, static_cast<size_t>(row + end - open)));
        x = closed == nullptr ? end : static_cast<int>(closed - row);
    }
}

bool FloodFill::Search(const Decision& decision, int x, int y) {
    const int width = decision.width;
    open_.resize(static_cast<size_t>(width) * static_cast<size_t>(decision.height));
    rowReady_.assign(static_cast<size_t>(decision.height), 0);
    pending_.clear();
    spans_.clear();
    regionPixels_ = 0;
    threshold_ = ThresholdFor(decision.bytes.data() + ByteCount(width, y) + static_cast<size_t>(x) * 4);
    PrepareRow(decision, y);
    pending_.push_back({x, y});
    size_t pixels = 0;
    while (!pending_.empty()) {
        const Point start = pending_.back();
        pending_.pop_back();
        uint8_t* row = open_.data() + static_cast<size_t>(start.y) * static_cast<size_t>(width);
        if (row[start.x] == 0) {
            continue; // taken by another span since it was queued
        }
        int begin = start.x;
        while (begin > 0 && row[begin - 1] != 0) {
            --begin;
        }
        const auto* closed =
            static_cast<const uint8_t*>(std::memchr(row + start.x, 0, static_cast<size_t>(width - start.x)));
        const int end = closed == nullptr ? width : static_cast<int>(closed - row);
        std::memset(row + begin, 0, static_cast<size_t>(end - begin));
        spans_.push_back({start.y, begin, end});
        pixels += static_cast<size_t>(end - begin);
        if (start.y > 0) {
            QueueRuns(decision, start.y - 1, begin, end);
        }
        if (start.y + 1 < decision.height) {
            QueueRuns(decision, start.y + 1, begin, end);
        }
    }
    // The seed joins its region only through a neighbour that looks back at it, so a seed that
    // stands alone leaves nothing.
    regionPixels_ = pixels > 1 ? pixels : 0;
    return regionPixels_ != 0;
}

void FloodFill::WriteLock(std::vector<uint8_t>& lock, const Decision& decision, bool found) const {
    const size_t bytes = ByteCount(decision.width, decision.height);
    if (lock.size() != bytes) {
        lock.assign(bytes, 0);
    } else {
        std::memset(lock.data(), 0, bytes);
    }
    if (!found) {
        return;
    }
    for (const Span& span : spans_) {
        FillPixels(lock.data() + ByteCount(decision.width, span.y) + static_cast<size_t>(span.begin) * 4,
                   span.end - span.begin, kInsideSlot);
    }
}

void FloodFill::FillSolid(const Decision& decision, int x, int y, const CanvasView& canvas, ByteColor color,
                          std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height);
    assert(canvas.Contains(x, y));
    const uint8_t* seed = decision.bytes.data() + canvas.Index(x, y);
    if (ByteColor{seed[0], seed[1], seed[2], seed[3]} == color) {
        return; // already filled with this colour
    }
    const bool found = Search(decision, x, y);
    WriteLock(lock, decision, found);
    if (!found) {
        return;
    }
    for (const Span& span : spans_) {
        FillPixels(canvas.Pixel(canvas.Index(span.begin, span.y)), span.end - span.begin, color);
    }
}

void FloodFill::FillPattern(const Decision& decision, int x, int y, const CanvasView& canvas,
                            const PatternView& pattern, std::vector<uint8_t>& lock) {
    assert(canvas.width == decision.width && canvas.height == decision.height);
    assert(canvas.Contains(x, y));
    const bool found = Search(decision, x, y);
    WriteLock(lock, decision, found);
    if (!found || pattern.IsEmpty()) {
        return;
    }
    for (const Span& span : spans_) {
        uint8_t* out = canvas.Pixel(canvas.Index(span.begin, span.y));
        for (int px = span.begin; px < span.end; ++px, out += 4) {
            CopyTexel(out, pattern, px, span.y);
        }
    }
}

void FloodFill::MarkRegion(const Decision& decision, int x, int y, std::vector<uint8_t>& lock) {
    assert(x >= 0 && y >= 0 && x < decision.width && y < decision.height);
    WriteLock(lock, decision, Search(decision, x, y));
}

} // namespace quillory
