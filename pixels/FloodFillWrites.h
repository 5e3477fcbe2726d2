// What a fill writes into its region: one colour, the pattern's texels, or nothing (the area-lock
// search, or a pattern not chosen yet), into a wide span the moment it is found, and into the
// narrow ones after the search from a row of marks, a bit a pixel. The lock mask's own writes use
// the same word fill and the same marks.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "pixels/ByteColor.h"
#include "pixels/PatternView.h"
#include "platform/PictureView.h"

namespace quillory {

// Copies of one four-byte pixel. A span of a narrow region is a pixel or two, so short runs are
// stored inline; a long one is copied a block at a time, which measures faster than a loop of
// pixel stores the compiler keeps to the baseline vector width.
class WordFill {
public:
    explicit WordFill(ByteColor color) {
        std::memcpy(&word_, &color, sizeof word_);
        for (size_t i = 0; i < kPixels; ++i) {
            std::memcpy(bytes_ + i * 4, &word_, 4);
        }
    }

    uint32_t Word() const { return word_; }

    // Writes `count` copies of the pixel.
    void Fill(uint8_t* out, int count) const {
        if (count <= 2) { // the commonest span of a narrow corridor; a single pixel is stored twice
            std::memcpy(out, &word_, 4);
            std::memcpy(out + static_cast<size_t>(count - 1) * 4, &word_, 4);
            return;
        }
        if (count <= kInlinePixels) {
            for (int i = 0; i < count; ++i) {
                std::memcpy(out + static_cast<size_t>(i) * 4, &word_, 4);
            }
            return;
        }
        size_t left = static_cast<size_t>(count) * 4;
        for (; left >= sizeof bytes_; left -= sizeof bytes_, out += sizeof bytes_) {
            std::memcpy(out, bytes_, sizeof bytes_);
        }
        std::memcpy(out, bytes_, left);
    }

private:
    static constexpr int kInlinePixels = 8;
    static constexpr size_t kPixels = 64;
    uint32_t word_ = 0;
    uint8_t bytes_[kPixels * 4]{}; // then filled with the pixel by the constructor
};

// A row of marks, one bit a pixel: bit x % 64 of word x / 64, clear past the row's width.

// The first marked pixel of the row at or after x < limit, or `limit` (a multiple of 64) when there
// is none.
inline int NextMarked(const uint64_t* marks, int x, int limit) {
    int word = x / 64;
    uint64_t bits = marks[word] & (~uint64_t{0} << (x % 64));
    while (bits == 0) {
        if (++word * 64 >= limit) {
            return limit;
        }
        bits = marks[word];
    }
    return word * 64 + __builtin_ctzll(bits);
}

// The first pixel at or after x < limit that is not marked, or `limit` (a multiple of 64) when all
// are.
inline int NextUnmarked(const uint64_t* marks, int x, int limit) {
    int word = x / 64;
    uint64_t bits = ~marks[word] & (~uint64_t{0} << (x % 64));
    while (bits == 0) {
        if (++word * 64 >= limit) {
            return limit;
        }
        bits = ~marks[word];
    }
    return word * 64 + __builtin_ctzll(bits);
}

// Calls run(begin, end) for each run of marked pixels of a row `width` pixels wide, in order.
template <typename Run> void ForEachMarkedRun(const uint64_t* marks, int width, Run&& run) {
    const int limit = (width + 63) / 64 * 64;
    for (int x = NextMarked(marks, 0, limit); x < limit;) {
        const int end = NextUnmarked(marks, x, limit); // x < limit is marked
        run(x, end);
        x = end < limit ? NextMarked(marks, end, limit) : limit;
    }
}

enum class Unmarked { Keep, Zero };

// Writes `word` into the four-byte slots of the `count` <= 64 pixels at `row` whose bit of
// `bits` is set; the others keep their bytes or are zeroed. A select four pixels a step beats
// finding the runs when they are a pixel or two long; the bits are spread to the lanes sixteen at
// a time.
template <Unmarked others> void WriteMarkedSlots(uint64_t bits, uint8_t* row, int count, uint32_t word) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i words = _mm_set1_epi32(static_cast<int>(word));
    const __m128i lanes[4] = {_mm_set_epi32(8, 4, 2, 1), _mm_set_epi32(128, 64, 32, 16),
                              _mm_set_epi32(2048, 1024, 512, 256), _mm_set_epi32(32768, 16384, 8192, 4096)};
    for (; x + 16 <= count; x += 16) {
        const __m128i sixteen = _mm_set1_epi32(static_cast<int>((bits >> x) & 0xFFFF));
        for (int quarter = 0; quarter < 4; ++quarter) {
            const __m128i chosen = _mm_cmpeq_epi32(_mm_and_si128(sixteen, lanes[quarter]), lanes[quarter]);
            auto* slot = reinterpret_cast<__m128i*>(row + static_cast<size_t>(x + 4 * quarter) * 4);
            __m128i kept = _mm_setzero_si128();
            if constexpr (others == Unmarked::Keep) {
                kept = _mm_andnot_si128(chosen, _mm_loadu_si128(slot));
            }
            _mm_storeu_si128(slot, _mm_or_si128(_mm_and_si128(chosen, words), kept));
        }
    }
#endif
    for (; x < count; ++x) {
        const bool marked = ((bits >> x) & 1) != 0;
        if (marked || others == Unmarked::Zero) {
            const uint32_t value = marked ? word : 0;
            std::memcpy(row + static_cast<size_t>(x) * 4, &value, 4);
        }
    }
}

// Writes `word` into each slot of a row `width` pixels wide whose mark is set, and leaves or
// zeroes the others.
template <Unmarked others>
void WriteMarkedRow(const uint64_t* marks, int width, uint8_t* row, uint32_t word) {
    for (int x = 0; x < width; x += 64) {
        const uint64_t bits = marks[x / 64];
        if (others == Unmarked::Keep && bits == 0) {
            continue;
        }
        WriteMarkedSlots<others>(bits, row + static_cast<size_t>(x) * 4, std::min(64, width - x), word);
    }
}

// The three writes. Each paints pixels [begin, end) of row y of the canvas, or, in Marked, the
// pixels of row y whose mark is set.
struct SolidSpans {
    PictureView canvas;
    WordFill color;

    void operator()(int y, int begin, int end) const {
        color.Fill(canvas.Pixel(canvas.Index(begin, y)), end - begin);
    }
    void Marked(const uint64_t* marks, int y) const {
        WriteMarkedRow<Unmarked::Keep>(marks, canvas.width, canvas.Pixel(canvas.Index(0, y)), color.Word());
    }
};

struct PatternSpans {
    PictureView canvas;
    PatternView pattern; // not empty

    void operator()(int y, int begin, int end) const {
        pattern.CopyRun(canvas.Pixel(canvas.Index(begin, y)), begin, y, end - begin);
    }
    void Marked(const uint64_t* marks, int y) const {
        ForEachMarkedRun(marks, canvas.width, [&](int begin, int end) { (*this)(y, begin, end); });
    }
};

struct NoSpans {
    void operator()(int, int, int) const {}
    void Marked(const uint64_t*, int) const {}
};

} // namespace quillory
