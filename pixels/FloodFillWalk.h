// The inner loop of FloodFill, kept apart: one walk over the spans of a region, painting, closing
// and locking each span as it is found. Used by FloodFill.cpp only.
//
// Everything it reads per span sits in the walk's own members, copied in once. A span of a narrow
// corridor is a pixel or two, so the per-span bookkeeping is the whole cost, and the byte stores
// into the buffers would otherwise make the compiler read the fill's fields again after each one.
//
// A wide span is painted and locked the moment it is found, while its rows are in the cache. A
// narrow one is only marked in deferred_ (a bit a pixel) and written row by row after the search: a search
// that follows a one-pixel corridor down the canvas would otherwise write the canvas and the mask four
// kilobytes apart at every step, and meet none of those lines in the cache when the next corridor
// beside it comes down the same rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "pixels/FloodFill.h"

namespace quillory {

template <typename Paint> class SpanWalk {
public:
    using Span = FloodFill::Span;

    SpanWalk(FloodFill& fill, const Paint& paint)
        : fill_(fill), paint_(paint), open_(fill.open_.data()), ready_(fill.blockReady_.data()),
          deferred_(fill.deferred_.data()), wordsPerRow_(static_cast<size_t>(fill.wordsPerRow_)),
          lock_(fill.lock_), lockRowSet_(fill.lockRowSet_.data()), deferredBegin_(fill.deferredBegin_.data()),
          deferredEnd_(fill.deferredEnd_.data()), width_(fill.width_), height_(fill.height_),
          blocksPerRow_(static_cast<size_t>(fill.blocksPerRow_)) {
        fill.pending_.resize(std::max<size_t>(fill.pending_.size(), kFirstDepth));
        // Taken after the resize: the stack's storage is only final once it has its first depth.
        stack_ = fill.pending_.data();    // NOLINT(cppcoreguidelines-prefer-member-initializer)
        capacity_ = fill.pending_.size(); // NOLINT(cppcoreguidelines-prefer-member-initializer)
    }

    // Takes the seed's run and everything reached from it; returns the pixels taken.
    size_t Run(const Span& seed) {
        Take(seed);
        while (depth_ > 0) {
            const Span span = stack_[--depth_];
            if (span.fromY < 0) { // the seed's run: both sides are new
                SearchBeside(span, span.y - 1);
                SearchBeside(span, span.y + 1);
                continue;
            }
            SearchBeside(span, span.fromY);
            const int away = span.y - span.fromY;
            const int lastY = FollowCorridor(span, away);
            if (lastY == span.y) {
                SearchBeside(span, span.y + away);
            } else {
                SearchBeside({lastY, span.begin, span.end, lastY - away, span.begin, span.end}, lastY + away);
            }
        }
        return pixels_;
    }

private:
    static constexpr size_t kFirstDepth = 256;
    // The widest corridor followed row after row; a wider span has pixels enough to pay its way.
    static constexpr int kCorridorPixels = 4;
    // How far a run is followed pixel by pixel before the fill's long search takes over.
    static constexpr int kInlineRun = 16;
    // The narrowest span written as soon as it is found.
    static constexpr int kWrittenAtOnce = 16;
    static constexpr int kBlockPixels = FloodFill::kBlockPixels;

    // Toward the span it came from, only beyond that span's ends.
    void SearchBeside(const Span& span, int y) {
        if (y < 0 || y >= height_) {
            return;
        }
        if (y != span.fromY) {
            ScanRow(y, span.begin, span.end, span);
            return;
        }
        if (span.begin < span.fromBegin) {
            ScanRow(y, span.begin, std::min(span.end, span.fromBegin), span);
        }
        if (span.fromEnd < span.end) {
            ScanRow(y, std::max(span.begin, span.fromEnd), span.end, span);
        }
    }

    uint8_t* Row(int y) const { return open_ + static_cast<size_t>(y) * static_cast<size_t>(width_); }

    static size_t BlockOf(int x) { return static_cast<size_t>(x) / kBlockPixels; } // x >= 0

    void Prepare(int y, int begin, int end) {
        const size_t block = BlockOf(begin);
        if (block != BlockOf(end - 1) || ready_[static_cast<size_t>(y) * blocksPerRow_ + block] == 0) {
            fill_.PrepareBlocks(y, begin, end);
        }
    }

    static bool StartsBlock(int x) { return (x & (kBlockPixels - 1)) == 0; }

    // A corridor's walls are found at once; a run that goes on is followed by the fill's long search.
    int RunBegin(const uint8_t* row, int y, int x) {
        if (x == 0 || (!StartsBlock(x) && row[x - 1] != FloodFill::kOpen)) {
            return x;
        }
        return fill_.LongRunBegin(y, x);
    }

    // The first few pixels are looked at here, as far as the block already worked out reaches.
    int RunEnd(const uint8_t* row, int y, int x) {
        const int blockEnd = (x | (kBlockPixels - 1)) + 1;
        for (const int inlineEnd = std::min({x + kInlineRun, blockEnd, width_}); x < inlineEnd; ++x) {
            if (row[x] != FloodFill::kOpen) {
                return x;
            }
        }
        return x == width_ ? x : fill_.LongRunEnd(y, x);
    }

    // Takes the rows beyond `span` (toward `away`) for as long as each is exactly the same run: a
    // straight stretch of a narrow corridor, taken row after row without the search of each row's
    // other side, which is the row just taken. Returns the last row taken.
    int FollowCorridor(const Span& span, int away) {
        const int begin = span.begin;
        const int end = span.end;
        if (end - begin > kCorridorPixels) {
            return span.y;
        }
        const int left = std::max(begin - 1, 0);
        const int right = std::min(end + 1, width_);
        for (int y = span.y;; y += away) {
            const int next = y + away;
            if (next < 0 || next >= height_) {
                return y;
            }
            Prepare(next, left, right);
            const uint8_t* row = Row(next);
            if ((begin > 0 && row[begin - 1] == FloodFill::kOpen) ||
                (end < width_ && row[end] == FloodFill::kOpen)) {
                return y; // the corridor widens
            }
            for (int x = begin; x < end; ++x) {
                if (row[x] != FloodFill::kOpen) {
                    return y; // it narrows, turns or ends
                }
            }
            Claim(next, begin, end);
        }
    }

    // Takes every open run of row y that overlaps [begin, end), each found from `from`.
    void ScanRow(int y, int begin, int end, const Span& from) {
        Prepare(y, begin, end);
        const uint8_t* row = Row(y);
        int x = row[begin] == FloodFill::kOpen ? begin : FloodFill::FindOpen(row, begin + 1, end);
        while (x < end) {
            const int runBegin = x == begin ? RunBegin(row, y, x) : x;
            const int runEnd = RunEnd(row, y, x + 1);
            Take({y, runBegin, runEnd, from.y, from.begin, from.end});
            x = FloodFill::FindOpen(row, runEnd + 1, end); // row[runEnd] is closed
        }
    }

    // Takes pixels [begin, end) of row y: paints and locks them now, or leaves them for later.
    void Claim(int y, int begin, int end) {
        const int count = end - begin;
        uint8_t* open = Row(y) + begin;
        pixels_ += static_cast<size_t>(count);
        if (count < kWrittenAtOnce) {
            if (count <= 2) {
                open[0] = open[count - 1] = FloodFill::kClosed;
            } else {
                std::memset(open, FloodFill::kClosed, static_cast<size_t>(count));
            }
            SetMarks(deferred_ + static_cast<size_t>(y) * wordsPerRow_, begin, end);
            deferredBegin_[y] = std::min(deferredBegin_[y], begin);
            deferredEnd_[y] = std::max(deferredEnd_[y], end);
            return;
        }
        std::memset(open, FloodFill::kClosed, static_cast<size_t>(count));
        paint_(y, begin, end);
        if (lockRowSet_[y] == 0) {
            fill_.StartLockRow(y, begin, end);
        }
        fill_.inside_.Fill(
            lock_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(begin)) * 4,
            count);
    }

    // Claims the span and leaves it to be searched from.
    void Take(const Span& span) {
        Claim(span.y, span.begin, span.end);
        if (depth_ == capacity_) {
            fill_.pending_.resize(capacity_ * 2);
            stack_ = fill_.pending_.data();
            capacity_ = fill_.pending_.size();
        }
        stack_[depth_++] = span;
    }

    FloodFill& fill_;
    const Paint paint_;
    uint8_t* const open_;
    const uint8_t* const ready_;
    uint64_t* const deferred_;
    const size_t wordsPerRow_;
    uint8_t* const lock_;
    const uint8_t* const lockRowSet_;
    int* const deferredBegin_;
    int* const deferredEnd_;
    const int width_;
    const int height_;
    const size_t blocksPerRow_;
    Span* stack_ = nullptr; // the fill's pending_, grown by doubling
    size_t depth_ = 0;
    size_t capacity_ = 0;
    size_t pixels_ = 0;
};

} // namespace quillory
