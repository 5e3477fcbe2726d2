// What a fill writes into each span of its region the moment it finds it: one colour, the pattern's
// texels, or nothing (the area-lock search, or a pattern not chosen yet). The lock mask's own
// writes use the same word fill.
#pragma once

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

// Copies `word` into each four-byte slot of row[begin, end) whose state byte equals `mark`, and
// leaves the others; with a second row and word, does the same to that row in the same pass. A
// select four pixels a step beats finding the runs when they are a pixel or two long.
inline void SelectWords(const uint8_t* states, uint8_t mark, int begin, int end, uint8_t* row, uint32_t word,
                        uint8_t* otherRow = nullptr, uint32_t otherWord = 0) {
    int x = begin;
#if defined(__SSE2__)
    const __m128i words = _mm_set1_epi32(static_cast<int>(word));
    const __m128i otherWords = _mm_set1_epi32(static_cast<int>(otherWord));
    const __m128i marks = _mm_set1_epi32(mark);
    const __m128i zero = _mm_setzero_si128();
    const auto select = [](uint8_t* at, __m128i chosen, __m128i with) {
        auto* slot = reinterpret_cast<__m128i*>(at);
        const __m128i old = _mm_loadu_si128(slot);
        _mm_storeu_si128(slot, _mm_or_si128(_mm_and_si128(chosen, with), _mm_andnot_si128(chosen, old)));
    };
    for (; x + 4 <= end; x += 4) {
        int four = 0;
        std::memcpy(&four, states + x, 4);
        const __m128i lanes = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero), zero);
        const __m128i chosen = _mm_cmpeq_epi32(lanes, marks);
        select(row + static_cast<size_t>(x) * 4, chosen, words);
        if (otherRow != nullptr) {
            select(otherRow + static_cast<size_t>(x) * 4, chosen, otherWords);
        }
    }
#endif
    for (; x < end; ++x) {
        if (states[x] == mark) {
            std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
            if (otherRow != nullptr) {
                std::memcpy(otherRow + static_cast<size_t>(x) * 4, &otherWord, 4);
            }
        }
    }
}

// The three writes. Each paints pixels [begin, end) of row y of the canvas, or, in Marked, those
// pixels of row y in [begin, end) whose state byte equals `mark`, writing `slot` into the same
// pixels of `lockRow` too.
struct SolidSpans {
    PictureView canvas;
    WordFill color;

    void operator()(int y, int begin, int end) const {
        color.Fill(canvas.Pixel(canvas.Index(begin, y)), end - begin);
    }
    void Marked(const uint8_t* states, uint8_t mark, int y, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(states, mark, begin, end, canvas.Pixel(canvas.Index(0, y)), color.Word(), lockRow, slot);
    }
};

struct PatternSpans {
    PictureView canvas;
    PatternView pattern; // not empty

    void operator()(int y, int begin, int end) const {
        pattern.CopyRun(canvas.Pixel(canvas.Index(begin, y)), begin, y, end - begin);
    }
    void Marked(const uint8_t* states, uint8_t mark, int y, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(states, mark, begin, end, lockRow, slot);
        for (int x = begin; x < end;) {
            if (states[x] != mark) {
                ++x;
                continue;
            }
            const int runBegin = x;
            while (x < end && states[x] == mark) {
                ++x;
            }
            (*this)(y, runBegin, x);
        }
    }
};

struct NoSpans {
    void operator()(int, int, int) const {}
    void Marked(const uint8_t* states, uint8_t mark, int, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(states, mark, begin, end, lockRow, slot);
    }
};

} // namespace quillory
