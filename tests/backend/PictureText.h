// Tiny pictures written as rows of characters, top row first, one character per pixel, and a
// comparison that prints both pictures and the first wrong pixel. Bytes are RGBA with row 0 at
// the bottom, the layout of textures, canvases and read-back frames.
#pragma once

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <initializer_list>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Graphics.h"

namespace quillory::backendtest {

// Converts small pictures between rows of characters, RGBA bytes and textures, and explains how
// two of them differ. FromRows and ToRows go through the same swatch table in opposite directions,
// so expected and actual pictures print in the notation the tests are written in. SamePicture uses
// ToRows and PixelText for its message, and TextureOf and PictureOf link pictures to what the
// engine draws from and into. The functions index rgba without checks, so it must hold width *
// height * 4 bytes.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // Compares the size and each byte but says nothing about where they differ; SamePicture does
    // that.
    bool operator==(const Picture&) const = default;
};

// Both lookups take the first match, so a symbol and a colour may each stand only once in the
// table if text is to survive a round trip.
struct Swatch {
    char symbol;
    std::array<uint8_t, 4> rgba;
};

// '.' white, 'K' black, 'R' red, 'G' green, 'B' blue, 'Y' yellow, 'C' cyan, 'M' magenta,
// 'h' half-transparent red, 'p' the pink of half-transparent red over white (255, 128, 128).
inline constexpr std::array<Swatch, 10> kSwatches{{{'.', {255, 255, 255, 255}},
                                                   {'K', {0, 0, 0, 255}},
                                                   {'R', {255, 0, 0, 255}},
                                                   {'G', {0, 255, 0, 255}},
                                                   {'B', {0, 0, 255, 255}},
                                                   {'Y', {255, 255, 0, 255}},
                                                   {'C', {0, 255, 255, 255}},
                                                   {'M', {255, 0, 255, 255}},
                                                   {'h', {255, 0, 0, 128}},
                                                   {'p', {255, 128, 128, 255}}}};

// An unknown symbol records a failure without stopping the test, and its pixel becomes transparent
// black.
inline std::array<uint8_t, 4> SwatchOf(char symbol) {
    for (const Swatch& swatch : kSwatches) {
        if (swatch.symbol == symbol) {
            return swatch.rgba;
        }
    }
    ADD_FAILURE() << "no colour for '" << symbol << "'";
    return {0, 0, 0, 0};
}

// Needs at least four bytes and an exact match in all of them: (254, 0, 0, 255) gives '?', not
// 'R'. The exact values then come from PixelText.
inline char SymbolOf(std::span<const uint8_t> rgba) {
    for (const Swatch& swatch : kSwatches) {
        if (std::equal(swatch.rgba.begin(), swatch.rgba.end(), rgba.begin())) {
            return swatch.symbol;
        }
    }
    return '?';
}

inline Picture FromRows(std::initializer_list<std::string_view> topFirst) {
    Picture picture;
    picture.height = static_cast<int>(topFirst.size());
    // The first row sets the width for all; an empty list gives a 0x0 picture.
    picture.width = picture.height > 0 ? static_cast<int>(topFirst.begin()->size()) : 0;
    picture.rgba.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 4);
    // The first row of text is the top one, which is stored last: of three rows it goes to y = 2.
    int y = picture.height - 1;
    for (std::string_view row : topFirst) {
        // A ragged row fails the test but building goes on: extra characters are cut off, and
        // missing ones leave zero bytes from the resize.
        EXPECT_EQ(static_cast<int>(row.size()), picture.width) << "ragged row \"" << row << "\"";
        for (int x = 0; x < picture.width && x < static_cast<int>(row.size()); ++x) {
            const auto colour = SwatchOf(row[static_cast<size_t>(x)]);
            std::copy(colour.begin(), colour.end(),
                      picture.rgba.begin() + static_cast<ptrdiff_t>(y * picture.width + x) * 4);
        }
        --y;
    }
    return picture;
}

inline std::string ToRows(const Picture& picture) {
    std::string text;
    // Runs from the highest y down, so the text has the top row first, as FromRows takes it.
    for (int y = picture.height - 1; y >= 0; --y) {
        text += "    ";
        for (int x = 0; x < picture.width; ++x) {
            text +=
                SymbolOf(std::span(picture.rgba).subspan(static_cast<size_t>(y * picture.width + x) * 4, 4));
        }
        text += '\n';
    }
    return text;
}

inline std::string PixelText(const Picture& picture, int x, int y) {
    const size_t i = static_cast<size_t>(y * picture.width + x) * 4;
    std::ostringstream out;
    // Without int() the stream would write each uint8_t as a character.
    out << "(" << int(picture.rgba[i]) << ", " << int(picture.rgba[i + 1]) << ", " << int(picture.rgba[i + 2])
        << ", " << int(picture.rgba[i + 3]) << ")";
    return out.str();
}

inline ::testing::AssertionResult SamePicture(const Picture& expected, const Picture& actual) {
    // Must come before the pixel loop, which uses the expected size to index both buffers.
    if (expected.width != actual.width || expected.height != actual.height) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height
                                             << ", expected " << expected.width << "x" << expected.height;
    }
    // The scan starts at the bottom row, so the pixel reported is the leftmost one in the lowest
    // row that differs.
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            const size_t i = static_cast<size_t>(y * expected.width + x) * 4;
            if (!std::equal(expected.rgba.begin() + static_cast<ptrdiff_t>(i),
                            expected.rgba.begin() + static_cast<ptrdiff_t>(i + 4),
                            actual.rgba.begin() + static_cast<ptrdiff_t>(i))) {
                return ::testing::AssertionFailure()
                       << "first wrong pixel x=" << x << " y=" << y << " (from the bottom): got "
                       << PixelText(actual, x, y) << ", expected " << PixelText(expected, x, y)
                       << "\nexpected:\n"
                       << ToRows(expected) << "actual:\n"
                       << ToRows(actual);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// A texture holding the picture's bytes, committed; Rgb8 drops the alpha channel.
inline std::shared_ptr<Texture> TextureOf(const Picture& picture, PixelFormat format = PixelFormat::Rgba8) {
    auto texture = std::make_shared<Texture>(picture.width, picture.height, format);
    std::span<uint8_t> bytes = texture->Bytes();
    const size_t channels = static_cast<size_t>(Texture::BytesPerPixel(format));
    for (size_t p = 0; p < picture.rgba.size() / 4; ++p) {
        // Source and target step differently when alpha is dropped: pixel 2 is read from byte 8
        // and, at three bytes a pixel, written at byte 6.
        std::copy_n(picture.rgba.begin() + static_cast<ptrdiff_t>(p * 4), channels,
                    bytes.begin() + static_cast<ptrdiff_t>(p * channels));
    }
    // Point sampling keeps texels unblended when the texture is drawn larger, so the result still
    // matches the swatches.
    texture->SetFilter(FilterMode::Point);
    texture->Commit();
    return texture;
}

// Copies the bytes, so the picture stays as it was when the target is drawn into again. The target
// must hold four bytes a pixel.
inline Picture PictureOf(const RenderTarget& target) {
    return {target.width, target.height, target.bytes};
}

} // namespace quillory::backendtest
