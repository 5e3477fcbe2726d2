// Tiny pictures for buffer-level tests, written as rows from the top down like they look, and a
// comparison that prints both pictures and the first wrong pixel.
#pragma once

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <span>
#include <string>
#include <vector>

namespace quillory::enginetest {

struct Picture {
    int width = 0;
    int height = 0;
    int channels = 4;
    std::vector<uint8_t> bytes; // row 0 at the bottom, like a texture
};

// K black, W white, R red, G green, B blue, . transparent; digits 0-9 are greys of 25 per step.
inline std::vector<uint8_t> PaletteColour(char c) {
    switch (c) {
    case 'K':
        return {0, 0, 0, 255};
    case 'W':
        return {255, 255, 255, 255};
    case 'R':
        return {255, 0, 0, 255};
    case 'G':
        return {0, 255, 0, 255};
    case 'B':
        return {0, 0, 255, 255};
    case '.':
        return {0, 0, 0, 0};
    default: {
        const auto grey = static_cast<uint8_t>((c - '0') * 25);
        return {grey, grey, grey, 255};
    }
    }
}

// `rows` top first; each character is one pixel. Three channels drop the alpha.
inline Picture FromRows(const std::vector<std::string>& rows, int channels = 4) {
    Picture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), channels, {}};
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (char c : *row) {
            const std::vector<uint8_t> colour = PaletteColour(c);
            picture.bytes.insert(picture.bytes.end(), colour.begin(), colour.begin() + channels);
        }
    }
    return picture;
}

// Opaque greys, one value per pixel, top row first.
inline Picture FromGreys(const std::vector<std::vector<int>>& rows) {
    Picture picture{static_cast<int>(rows.front().size()), static_cast<int>(rows.size()), 4, {}};
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        for (int value : *row) {
            const auto v = static_cast<uint8_t>(value);
            picture.bytes.insert(picture.bytes.end(), {v, v, v, 255});
        }
    }
    return picture;
}

// Rows top first, each pixel as its channel bytes in hex.
inline std::string Describe(std::span<const uint8_t> bytes, int width, int height, int channels) {
    std::string out;
    for (int y = height - 1; y >= 0; --y) {
        out += "\n  ";
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < channels; ++c) {
                char hex[3];
                const int at = (y * width + x) * channels + c;
                std::snprintf(hex, sizeof hex, "%02x", bytes[static_cast<size_t>(at)]);
                out += hex;
            }
            out += ' ';
        }
    }
    return out;
}

inline ::testing::AssertionResult SamePicture(const Picture& expected, std::span<const uint8_t> actual) {
    if (actual.size() != expected.bytes.size()) {
        return ::testing::AssertionFailure()
               << "expected " << expected.bytes.size() << " bytes, got " << actual.size();
    }
    for (size_t i = 0; i < actual.size(); ++i) {
        if (actual[i] != expected.bytes[i]) {
            const auto pixel = static_cast<int>(i) / expected.channels;
            return ::testing::AssertionFailure()
                   << "first wrong pixel (" << pixel % expected.width << ", " << pixel / expected.width
                   << ") channel " << static_cast<int>(i) % expected.channels << ": expected "
                   << int{expected.bytes[i]} << ", got " << int{actual[i]} << "\nexpected:"
                   << Describe(expected.bytes, expected.width, expected.height, expected.channels)
                   << "\nactual:" << Describe(actual, expected.width, expected.height, expected.channels);
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace quillory::enginetest
