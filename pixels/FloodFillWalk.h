// The inner loop of FloodFill, kept apart: one walk over the spans of a region, taking each span
// as it is found. Used by FloodFill.cpp only.
//
// A span of a narrow corridor is a pixel or two, so the per-span bookkeeping is the whole cost. It
// is kept to word operations on open_, a bit a pixel: the open pixels of a neighbour row under a
// span are a masked word, a run's ends are a count of zeros, and taking a narrow run clears its
// bits and nothing else. The guard words and rows around the canvas are always clear, so no test
// is made for its edges. The walk's stack lives in Run's locals, where the stores into open_
// cannot reach it and the compiler keeps it in registers.
//
// A wide span is painted and locked the moment it is found, while its rows are in the cache. A
// narrow one is left in open_ and similar_ and written row by row after the search: a search that
// follows a one-pixel corridor down the canvas would otherwise write the canvas and the mask four
// kilobytes apart at every step, and meet none of those lines in the cache when the next corridor
// beside it comes down the same rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixels/FloodFill.h"

namespace quillory {

template <typename Paint> class SpanWalk {
public:
    using Span = FloodFill::Span;

    SpanWalk(FloodFill& fill, const Paint& paint)
        : fill_(fill), paint_(paint), open_(fill.open_.data() + fill.RowWord(0)),
          similar_(fill.similar_.data() + fill.RowWord(0)), ready_(fill.blockReady_.data()),
          deferredRows_(fill.deferredRows_.data()), lock_(fill.lock_), lockRowSet_(fill.lockRowSet_.data()),
          width_(fill.width_), rowWords_(fill.rowWords_), blocksPerRow_(fill.blocksPerRow_) {
        fill.pending_.resize(std::max<size_t>(fill.pending_.size(), kFirstDepth));
    }

    // Takes the run of the seed (x, y) and everything reached from it; returns the pixels taken, 0
    // when the seed stands alone. The seed joins its region only through a neighbour that looks
    // back at it, so whether it does is known before anything is taken.
    size_t Run(int x, int y) {
        Prepare(y, x, x + 1);
        const int begin = RunBegin(y, x);
        const int end = RunEnd(y, x);
        if (end - begin == 1 && !OpenAt(y - 1, x) && !OpenAt(y + 1, x)) {
            return 0;
        }
        State state{fill_.pending_.data(), 0, fill_.pending_.size(), 0};
        Take(state, {y, begin, end, 1}); // searched back first, so both sides are searched in full
        if (Walk<Blocks::Lazy>(state)) {
            fill_.PrepareAll();
            Walk<Blocks::AllReady>(state);
        }
        return state.pixels;
    }

private:
    // Whether blocks of open_ may still be waiting to be worked out, so that each is checked before
    // it is read.
    enum class Blocks { Lazy, AllReady };

    // What the walk changes as it goes, in Run's locals.
    struct State {
        Span* spans; // the fill's pending_, grown by doubling
        size_t depth;
        size_t capacity;
        size_t pixels; // taken
    };

    static constexpr size_t kFirstDepth = 256;
    // The widest corridor followed row after row (its window and the pixels either side fit a word).
    static constexpr int kCorridorPixels = 62;
    // The narrowest span written as soon as it is found.
    static constexpr int kWrittenAtOnce = 16;
    static constexpr int kWordPixels = FloodFill::kWordPixels;
    static constexpr int kBlockPixels = FloodFill::kBlockPixels;
    static constexpr uint64_t kAll = ~uint64_t{0};
    static_assert(kCorridorPixels + 2 <= kWordPixels, "a corridor's window fits a word");

    // Row y's words; rows -1 and height are the guard rows, and word -1 of a row is its guard.
    uint64_t* Row(int y) const { return open_ + static_cast<ptrdiff_t>(y) * rowWords_; }

    bool Ready(int y, int block) const {
        return ready_[static_cast<size_t>(y + 1) * static_cast<size_t>(blocksPerRow_) +
                      static_cast<size_t>(block)] != 0;
    }

    // Searches from the spans left until none is left, or until a lazy walk has worked out so much
    // of the canvas that working out the rest in one go is cheaper than checking every block
    // before it is read: then it returns true.
    template <Blocks blocks> bool Walk(State& state) {
        while (state.depth > 0) {
            if (blocks == Blocks::Lazy && fill_.preparedBlocks_ >= fill_.allReadyAfter_) {
                return true;
            }
            const Span span = state.spans[--state.depth];
            const int lastY = FollowCorridor<blocks>(state, span);
            // The row it came from, then the row past the corridor: one call site, inlined.
            for (const int side : {-1, 1}) {
                const int away = side * span.away;
                ScanRow<blocks>(state, (side < 0 ? span.y : lastY) + away, span.begin, span.end, away);
            }
        }
        return false;
    }

    template <Blocks blocks = Blocks::Lazy> void Prepare(int y, int begin, int end) {
        if (blocks == Blocks::AllReady) {
            return;
        }
        const int block = begin / kBlockPixels;
        if (block != (end - 1) / kBlockPixels || !Ready(y, block)) {
            fill_.PrepareBlocks(y, begin, end);
        }
    }

    // Before a run's first pixel is looked for in word w of row y.
    template <Blocks blocks> void PrepareWord(int y, int w) {
        if (blocks == Blocks::Lazy && w >= 0 && !Ready(y, w * kWordPixels / kBlockPixels)) {
            fill_.PrepareBlocks(y, w * kWordPixels, w * kWordPixels + 1);
        }
    }

    bool OpenAt(int y, int x) {
        Prepare(y, x, x + 1);
        return ((Row(y)[x / kWordPixels] >> (x % kWordPixels)) & 1) != 0;
    }

    // The first pixel of the open run through the open pixel x of row y.
    template <Blocks blocks = Blocks::Lazy> int RunBegin(int y, int x) {
        const uint64_t* row = Row(y);
        int w = x / kWordPixels;
        uint64_t closed = ~row[w] & ((uint64_t{1} << (x % kWordPixels)) - 1);
        while (closed == 0) { // the run goes on into the word before
            PrepareWord<blocks>(y, --w);
            closed = ~row[w];
        }
        return w * kWordPixels + kWordPixels - __builtin_clzll(closed);
    }

    // One past the last pixel of the open run through the open pixel x of row y. Blocks not yet
    // worked out are prepared ahead in growing steps, so a long run costs few calls.
    template <Blocks blocks = Blocks::Lazy> int RunEnd(int y, int x) {
        const uint64_t* row = Row(y);
        int w = x / kWordPixels;
        uint64_t closed = ~row[w] & (kAll << (x % kWordPixels));
        for (int ahead = kBlockPixels; closed == 0;) { // the run goes on into the next word
            const int at = ++w * kWordPixels;
            if (blocks == Blocks::Lazy && at % kBlockPixels == 0 && at < width_ &&
                !Ready(y, at / kBlockPixels)) {
                fill_.PrepareBlocks(y, at, std::min(width_, at + ahead));
                ahead *= 2;
            }
            closed = ~row[w];
        }
        return w * kWordPixels + __builtin_ctzll(closed);
    }

    // Takes the rows beyond `span` (toward span.away) for as long as each is exactly the same run:
    // a straight stretch of a corridor, taken row after row without a search of each row's other
    // side, which is the row just taken. Whether the next row goes on depends only on where it is,
    // not on what the last row held, so the processor runs ahead down the corridor. Returns the
    // last row taken.
    template <Blocks blocks> int FollowCorridor(State& state, const Span& span) {
        const int width = span.end - span.begin;
        if (width > kCorridorPixels) {
            return span.y;
        }
        // Bits [begin - 1, end + 1) of a row: the run with a closed pixel either side.
        const int from = span.begin - 1;
        const int word = from < 0 ? -1 : from / kWordPixels; // the guard word before the row
        const int shift = from - word * kWordPixels;
        const uint64_t window = kAll >> (kWordPixels - 2 - width); // width + 2 bits
        const uint64_t expected = ((uint64_t{1} << width) - 1) << 1;
        const int prepareBegin = std::max(from, 0);
        const int prepareEnd = std::min(span.end + 1, width_);
        for (int y = span.y;; y += span.away) {
            const int next = y + span.away;
            Prepare<blocks>(next, prepareBegin, prepareEnd);
            const uint64_t* row = Row(next);
            const uint64_t bits = (row[word] >> shift) | ((row[word + 1] << 1) << (kWordPixels - 1 - shift));
            if ((bits & window) != expected) {
                return y; // it widens, narrows, turns or ends
            }
            Claim(state, next, span.begin, span.end);
        }
    }

    // The first open pixel of row y in [x, end), or `end` when there is none (also when x >= end);
    // [x, end) is prepared.
    static int NextOpen(const uint64_t* row, int x, int end) {
        int w = x / kWordPixels;
        uint64_t open = row[w] & (kAll << (x % kWordPixels));
        while (open == 0) {
            if (++w * kWordPixels >= end) {
                return end;
            }
            open = row[w];
        }
        return std::min(w * kWordPixels + __builtin_ctzll(open), end);
    }

    // Takes every open run of row y that overlaps [begin, end), each to be searched on toward
    // `away`.
    template <Blocks blocks> void ScanRow(State& state, int y, int begin, int end, int away) {
        Prepare<blocks>(y, begin, end);
        const uint64_t* row = Row(y);
        for (int x = NextOpen(row, begin, end); x < end;) {
            const int runBegin = RunBegin<blocks>(y, x);
            const int runEnd = RunEnd<blocks>(y, x);
            Take(state, {y, runBegin, runEnd, away});
            x = NextOpen(row, runEnd + 1, end); // pixel runEnd is closed
        }
    }

    // Clears bits [begin, end) of a row, begin < end.
    static void ClearBits(uint64_t* row, int begin, int end) {
        const int first = begin / kWordPixels;
        const int last = (end - 1) / kWordPixels;
        const uint64_t firstBits = kAll << (begin % kWordPixels);
        const uint64_t lastBits = kAll >> (kWordPixels - 1 - (end - 1) % kWordPixels);
        if (first == last) {
            row[first] &= ~(firstBits & lastBits);
            return;
        }
        row[first] &= ~firstBits;
        std::fill(row + first + 1, row + last, uint64_t{0});
        row[last] &= ~lastBits;
    }

    // Takes pixels [begin, end) of row y, painting and locking them now or leaving them for later.
    void Claim(State& state, int y, int begin, int end) {
        const int count = end - begin;
        state.pixels += static_cast<size_t>(count);
        uint64_t* row = Row(y);
        if (count < kWrittenAtOnce) {
            // In one word or two; a single word's spill is nothing.
            const int w = begin / kWordPixels;
            const int shift = begin % kWordPixels;
            const uint64_t bits = (uint64_t{1} << count) - 1;
            row[w] &= ~(bits << shift);
            row[w + 1] &= ~((bits >> 1) >> (kWordPixels - 1 - shift));
            deferredRows_[y] = 1; // a store alone: no row waits on the one before
            return;
        }
        ClearBits(row, begin, end);
        ClearBits(similar_ + (row - open_), begin, end); // written now, not after the search
        paint_(y, begin, end);
        if (lockRowSet_[y] == 0) {
            fill_.StartLockRow(y, begin, end);
        }
        fill_.inside_.Fill(
            lock_ + (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(begin)) * 4,
            count);
    }

    // Claims the span and leaves it to be searched from.
    void Take(State& state, const Span& span) {
        Claim(state, span.y, span.begin, span.end);
        if (state.depth == state.capacity) {
            fill_.pending_.resize(state.capacity * 2);
            state.spans = fill_.pending_.data();
            state.capacity = fill_.pending_.size();
        }
        state.spans[state.depth++] = span;
    }

    FloodFill& fill_;
    const Paint paint_;
    uint64_t* const open_;    // row 0 of open_
    uint64_t* const similar_; // row 0 of similar_
    const uint8_t* const ready_;
    uint8_t* const deferredRows_;
    uint8_t* const lock_;
    const uint8_t* const lockRowSet_;
    const int width_;
    const int rowWords_;
    const int blocksPerRow_;
};

} // namespace quillory
