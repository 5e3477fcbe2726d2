// Tiny canvases written as rows of characters, for buffer-level tests of the pixel work. Rows are
// given top first, as the picture looks, so the last string is canvas row 0 (the bottom row).
// A comparison that fails prints both pictures and the first wrong pixel with its bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pixels/ByteColor.h"
#include "pixels/CanvasView.h"

namespace quillory::testing {

// Which character stands for which pixel bytes.
using Legend = std::vector<std::pair<char, ByteColor>>;

inline const Legend kPaint{{'.', {255, 255, 255, 255}}, {'#', {0, 0, 0, 255}},      {'_', {0, 0, 0, 0}},
                           {'R', {255, 0, 0, 255}},     {'G', {0, 255, 0, 255}},    {'B', {0, 0, 255, 255}},
                           {'g', {127, 255, 255, 255}}, {'h', {126, 255, 255, 255}}};
// Lock masks: '1' a region slot (first byte 1, the rest 0), '.' an empty slot.
inline const Legend kLock{{'1', {1, 0, 0, 0}}, {'.', {0, 0, 0, 0}}};

struct TinyCanvas {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    TinyCanvas() = default;
    TinyCanvas(int w, int h, ByteColor fill) : width(w), height(h) {
        for (int i = 0; i < w * h; ++i) {
            bytes.insert(bytes.end(), {fill.r, fill.g, fill.b, fill.a});
        }
    }
    TinyCanvas(std::initializer_list<std::string_view> rows, const Legend& legend = kPaint)
        : TinyCanvas(FromRows(rows, legend)) {}

    static TinyCanvas FromRows(std::span<const std::string_view> rows, const Legend& legend = kPaint) {
        TinyCanvas canvas;
        canvas.height = static_cast<int>(rows.size());
        canvas.width = rows.empty() ? 0 : static_cast<int>(rows.front().size());
        canvas.bytes.assign(static_cast<size_t>(canvas.width * canvas.height) * 4, 0);
        int y = canvas.height - 1;
        for (std::string_view row : rows) {
            EXPECT_EQ(static_cast<int>(row.size()), canvas.width) << "ragged row " << row;
            for (int x = 0; x < canvas.width && x < static_cast<int>(row.size()); ++x) {
                canvas.Set(x, y, ColorOf(row[static_cast<size_t>(x)], legend));
            }
            --y;
        }
        return canvas;
    }

    CanvasView View() { return {bytes, width, height}; }
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
    ByteColor At(int x, int y) const {
        const size_t i = Index(x, y);
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
    void Set(int x, int y, ByteColor c) {
        const size_t i = Index(x, y);
        bytes[i] = c.r;
        bytes[i + 1] = c.g;
        bytes[i + 2] = c.b;
        bytes[i + 3] = c.a;
    }

    static ByteColor ColorOf(char symbol, const Legend& legend) {
        for (const auto& [c, color] : legend) {
            if (c == symbol) {
                return color;
            }
        }
        ADD_FAILURE() << "no colour for '" << symbol << "'";
        return {};
    }
};

// Rows written as "before | after", two pictures side by side; this picks one side.
enum class Side { Left, Right };
inline std::vector<std::string_view> SideOf(std::span<const std::string_view> rows, Side side) {
    std::vector<std::string_view> out;
    for (std::string_view row : rows) {
        const size_t bar = row.find(" | ");
        out.push_back(side == Side::Left ? row.substr(0, bar) : row.substr(bar + 3));
    }
    return out;
}

inline std::string Describe(ByteColor c) {
    std::ostringstream out;
    out << '(' << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ')';
    return out.str();
}

// The picture as rows of characters, top row first; '?' for bytes the legend has no name for.
inline std::string Draw(const TinyCanvas& canvas, const Legend& legend) {
    std::string text;
    for (int y = canvas.height - 1; y >= 0; --y) {
        text += "  ";
        for (int x = 0; x < canvas.width; ++x) {
            char symbol = '?';
            for (const auto& [c, color] : legend) {
                if (color == canvas.At(x, y)) {
                    symbol = c;
                    break;
                }
            }
            text += symbol;
        }
        text += '\n';
    }
    return text;
}

inline ::testing::AssertionResult SamePicture(const TinyCanvas& actual, const TinyCanvas& expected,
                                              const Legend& legend = kPaint) {
    if (actual.width != expected.width || actual.height != expected.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x" << expected.height;
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            if (!(actual.At(x, y) == expected.At(x, y))) {
                return ::testing::AssertionFailure()
                       << "first wrong pixel (" << x << ", " << y << "): " << Describe(actual.At(x, y))
                       << ", expected " << Describe(expected.At(x, y)) << "\nactual:\n"
                       << Draw(actual, legend) << "expected:\n"
                       << Draw(expected, legend);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A lock mask as a tiny canvas, to compare it with SamePicture(..., kLock).
inline TinyCanvas LockPicture(const std::vector<uint8_t>& lock, int width, int height) {
    TinyCanvas picture;
    picture.width = width;
    picture.height = height;
    picture.bytes = lock;
    return picture;
}

} // namespace quillory::testing
