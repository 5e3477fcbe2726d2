// What a fill writes into each span of its region the moment it finds it: one colour, the pattern's
// texels, or nothing (the area-lock search, or a pattern not chosen yet). The lock mask's own
// writes use the same word fill.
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

// A row of marks, one bit a pixel: bit x % 64 of word x / 64.
inline bool MarkAt(const uint64_t* marks, int x) { // x >= 0
    const auto at = static_cast<unsigned>(x);
    return ((marks[at / 64] >> (at % 64)) & 1) != 0;
}

// Sets the marks of [begin, end), 0 <= begin < end, a word at a time.
inline void SetMarks(uint64_t* marks, int begin, int end) {
    auto from = static_cast<unsigned>(begin);
    const auto to = static_cast<unsigned>(end);
    while (from < to) {
        const unsigned word = from / 64;
        const unsigned first = from % 64;
        const unsigned count = std::min(to - from, 64 - first);
        const uint64_t ones = count == 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
        marks[word] |= ones << first;
        from += count;
    }
}

// Copies `word` into each four-byte slot of row[begin, end) whose mark is set, and leaves the
// others; with a second row and word, does the same to that row in the same pass. A select four
// pixels a step beats finding the runs when they are a pixel or two long. Marks outside
// [begin, end) are clear.
inline void SelectWords(const uint64_t* marks, int begin, int end, int width, uint8_t* row, uint32_t word,
                        uint8_t* otherRow = nullptr, uint32_t otherWord = 0) {
    int x = begin;
#if defined(__SSE2__)
    const __m128i words = _mm_set1_epi32(static_cast<int>(word));
    const __m128i otherWords = _mm_set1_epi32(static_cast<int>(otherWord));
    const __m128i lanes = _mm_set_epi32(8, 4, 2, 1);
    const auto select = [](uint8_t* at, __m128i chosen, __m128i with) {
        auto* slot = reinterpret_cast<__m128i*>(at);
        const __m128i old = _mm_loadu_si128(slot);
        _mm_storeu_si128(slot, _mm_or_si128(_mm_and_si128(chosen, with), _mm_andnot_si128(chosen, old)));
    };
    // From a multiple of four, so that a step's four marks lie in one word; the pixels before
    // `begin` it takes in have clear marks and keep their words.
    for (x = begin & ~3; x + 4 <= std::min(end + 3, width); x += 4) {
        const auto four = static_cast<int>((marks[x / 64] >> (x % 64)) & 15);
        const __m128i chosen = _mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(four), lanes), lanes);
        select(row + static_cast<size_t>(x) * 4, chosen, words);
        if (otherRow != nullptr) {
            select(otherRow + static_cast<size_t>(x) * 4, chosen, otherWords);
        }
    }
#endif
    for (; x < end; ++x) {
        if (MarkAt(marks, x)) {
            std::memcpy(row + static_cast<size_t>(x) * 4, &word, 4);
            if (otherRow != nullptr) {
                std::memcpy(otherRow + static_cast<size_t>(x) * 4, &otherWord, 4);
            }
        }
    }
}

// The three writes. Each paints pixels [begin, end) of row y of the canvas, or, in Marked, those
// pixels of row y in [begin, end) whose mark is set, writing `slot` into the same pixels of
// `lockRow` too.
struct SolidSpans {
    PictureView canvas;
    WordFill color;

    void operator()(int y, int begin, int end) const {
        color.Fill(canvas.Pixel(canvas.Index(begin, y)), end - begin);
    }
    void Marked(const uint64_t* marks, int y, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(marks, begin, end, canvas.width, canvas.Pixel(canvas.Index(0, y)), color.Word(), lockRow,
                    slot);
    }
};

struct PatternSpans {
    PictureView canvas;
    PatternView pattern; // not empty

    void operator()(int y, int begin, int end) const {
        pattern.CopyRun(canvas.Pixel(canvas.Index(begin, y)), begin, y, end - begin);
    }
    void Marked(const uint64_t* marks, int y, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(marks, begin, end, canvas.width, lockRow, slot);
        for (int x = begin; x < end;) {
            if (!MarkAt(marks, x)) {
                ++x;
                continue;
            }
            const int runBegin = x;
            while (x < end && MarkAt(marks, x)) {
                ++x;
            }
            (*this)(y, runBegin, x);
        }
    }
};

struct NoSpans {
    void operator()(int, int, int) const {}
    int width = 0; // of the canvas

    void Marked(const uint64_t* marks, int, int begin, int end, uint8_t* lockRow, uint32_t slot) const {
        SelectWords(marks, begin, end, width, lockRow, slot);
    }
};

} // namespace quillory
