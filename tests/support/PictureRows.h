// Pictures for tests, written as rows of characters the way they look (top row first) and stored
// the way canvases, textures and render targets store them: RGBA (or RGB) bytes, row 0 at the
// bottom. A comparison that fails prints both pictures and the first wrong pixel with its bytes.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Graphics.h"
#include "platform/PictureView.h"

namespace quillory::pictures {

struct Rgba {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(Rgba, Rgba) = default;
};

// Which character stands for which pixel bytes.
using Legend = std::vector<std::pair<char, Rgba>>;

// The colours pictures are written in: '.' white, '_' transparent, '#' black, the primaries and
// their mixes R G B Y C M, 'g' and 'h' (white with red 127 and 126: just within and just past the
// fills' threshold of 128), 'r' half-transparent red and 'p' the pink it makes over white, and the
// opaque greys '1' to '9' (25 a step).
inline const Legend kColours = [] {
    Legend legend{{'.', {255, 255, 255, 255}}, {'_', {0, 0, 0, 0}},         {'#', {0, 0, 0, 255}},
                  {'R', {255, 0, 0, 255}},     {'G', {0, 255, 0, 255}},     {'B', {0, 0, 255, 255}},
                  {'Y', {255, 255, 0, 255}},   {'C', {0, 255, 255, 255}},   {'M', {255, 0, 255, 255}},
                  {'g', {127, 255, 255, 255}}, {'h', {126, 255, 255, 255}}, {'r', {255, 0, 0, 128}},
                  {'p', {255, 128, 128, 255}}};
    for (char digit = '1'; digit <= '9'; ++digit) {
        const auto grey = static_cast<uint8_t>((digit - '0') * 25);
        legend.push_back({digit, {grey, grey, grey, 255}});
    }
    return legend;
}();
// Lock masks: '1' a region slot (first byte 1, the rest 0), '.' an empty slot.
inline const Legend kLock{{'1', {1, 0, 0, 0}}, {'.', {0, 0, 0, 0}}};

// A picture that owns its bytes. Row 0 is the bottom row; 3 channels drop the alpha.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;
    int channels = 4;

    friend bool operator==(const Picture&, const Picture&) = default;

    PictureView View() { return {bytes, width, height, channels}; }
    ConstPictureView View() const { return {bytes, width, height, channels}; }
    size_t Index(int x, int y) const { return View().Index(x, y); }

    // An RGB pixel reads as opaque.
    Rgba At(int x, int y) const {
        const uint8_t* p = bytes.data() + Index(x, y);
        return {p[0], p[1], p[2], channels == 4 ? p[3] : uint8_t{255}};
    }
    void Set(int x, int y, Rgba c) {
        const uint8_t rgba[4] = {c.r, c.g, c.b, c.a};
        std::copy_n(rgba, channels, bytes.begin() + static_cast<std::ptrdiff_t>(Index(x, y)));
    }
};

inline Rgba ColourOf(char symbol, const Legend& legend) {
    for (const auto& [c, colour] : legend) {
        if (c == symbol) {
            return colour;
        }
    }
    ADD_FAILURE() << "no colour for '" << symbol << "'";
    return {};
}

// The character the legend has for the pixel, or '?'.
inline char SymbolOf(Rgba colour, const Legend& legend) {
    for (const auto& [c, named] : legend) {
        if (named == colour) {
            return c;
        }
    }
    return '?';
}

// A width x height RGBA picture of one colour.
inline Picture Flat(int width, int height, Rgba colour) {
    Picture picture{width, height,
                    std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4)};
    for (size_t i = 0; i < picture.bytes.size(); i += 4) {
        picture.bytes[i] = colour.r;
        picture.bytes[i + 1] = colour.g;
        picture.bytes[i + 2] = colour.b;
        picture.bytes[i + 3] = colour.a;
    }
    return picture;
}

// An RGBA picture from rows given top first, one character a pixel.
inline Picture FromRows(std::span<const std::string_view> topFirst, const Legend& legend = kColours) {
    const int height = static_cast<int>(topFirst.size());
    Picture picture = Flat(height == 0 ? 0 : static_cast<int>(topFirst.front().size()), height, {});
    int y = height - 1;
    for (std::string_view row : topFirst) {
        EXPECT_EQ(static_cast<int>(row.size()), picture.width) << "ragged row \"" << row << "\"";
        for (int x = 0; x < picture.width && x < static_cast<int>(row.size()); ++x) {
            picture.Set(x, y, ColourOf(row[static_cast<size_t>(x)], legend));
        }
        --y;
    }
    return picture;
}
inline Picture FromRows(std::initializer_list<std::string_view> topFirst, const Legend& legend = kColours) {
    return FromRows(std::span(topFirst.begin(), topFirst.size()), legend);
}

// Opaque greys, one value a pixel, rows top first.
inline Picture FromGreys(std::initializer_list<std::vector<int>> topFirst) {
    const int height = static_cast<int>(topFirst.size());
    Picture picture = Flat(height == 0 ? 0 : static_cast<int>(topFirst.begin()->size()), height, {});
    int y = height - 1;
    for (const std::vector<int>& row : topFirst) {
        for (int x = 0; x < picture.width; ++x) {
            const auto v = static_cast<uint8_t>(row[static_cast<size_t>(x)]);
            picture.Set(x, y, {v, v, v, 255});
        }
        --y;
    }
    return picture;
}

// The same picture in RGB.
inline Picture DropAlpha(const Picture& rgba) {
    assert(rgba.channels == 4);
    Picture rgb{rgba.width, rgba.height, {}, 3};
    for (size_t i = 0; i < rgba.bytes.size(); i += 4) {
        rgb.bytes.insert(rgb.bytes.end(), rgba.bytes.begin() + static_cast<std::ptrdiff_t>(i),
                         rgba.bytes.begin() + static_cast<std::ptrdiff_t>(i + 3));
    }
    return rgb;
}

// A copy of the pixels a view shows: a texture's, a render target's, a canvas's.
inline Picture PictureOf(const ConstPictureView& view) {
    assert(view.rowOrder == RowOrder::BottomUp && view.bytes.size() >= view.ByteCount());
    return {view.width,
            view.height,
            {view.bytes.begin(), view.bytes.begin() + static_cast<std::ptrdiff_t>(view.ByteCount())},
            view.channels};
}

// A committed texture holding the picture (Rgb8 for 3 channels), sampled with `filter`.
inline std::shared_ptr<Texture> TextureOf(const Picture& picture, FilterMode filter = FilterMode::Point) {
    auto texture = std::make_shared<Texture>(picture.width, picture.height,
                                             picture.channels == 4 ? PixelFormat::Rgba8 : PixelFormat::Rgb8);
    texture->LoadRawBytes(picture.bytes);
    texture->SetFilter(filter);
    texture->Commit();
    return texture;
}

// A committed texture of one colour, for scenes and stand-in assets that need a picture but not
// what is in it. It keeps a texture's own bilinear filter, as a loaded asset does.
inline std::shared_ptr<Texture> FlatTexture(int width, int height, Rgba colour) {
    return TextureOf(Flat(width, height, colour), FilterMode::Bilinear);
}

// A render target holding the RGBA picture, as a drawer's frame or an active target.
inline RenderTarget TargetOf(const Picture& picture) {
    assert(picture.channels == 4);
    return {picture.width, picture.height, picture.bytes};
}

// Rows "left | right", two pictures side by side (a picture and what becomes of it); this picks one.
enum class Side { Left, Right };
inline std::vector<std::string_view> SideOf(std::span<const std::string_view> rows, Side side) {
    std::vector<std::string_view> out;
    for (std::string_view row : rows) {
        const size_t bar = row.find(" | ");
        out.push_back(side == Side::Left ? row.substr(0, bar) : row.substr(bar + 3));
    }
    return out;
}

// The pixel's bytes, "(r, g, b, a)", or "(r, g, b)" for RGB.
inline std::string Describe(const Picture& picture, int x, int y) {
    const uint8_t* p = picture.bytes.data() + picture.Index(x, y);
    std::ostringstream out;
    out << '(' << int{p[0]} << ", " << int{p[1]} << ", " << int{p[2]};
    if (picture.channels == 4) {
        out << ", " << int{p[3]};
    }
    out << ')';
    return out.str();
}
inline std::string Describe(Rgba c) {
    return Describe(Picture{1, 1, {c.r, c.g, c.b, c.a}}, 0, 0);
}

// Pictures are drawn up to this size either way; for a larger one the first wrong pixel says
// enough. Up to kHexUpTo pixels wide, a picture with pixels the legend has no name for (a blend, a
// grey of its own) is drawn as hex bytes, wider ones with '?' for those pixels.
inline constexpr int kDrawnUpTo = 64;
inline constexpr int kHexUpTo = 8;

// The picture as rows of characters (or hex bytes), top row first.
inline std::string Draw(const Picture& picture, const Legend& legend = kColours) {
    if (picture.width > kDrawnUpTo || picture.height > kDrawnUpTo) {
        return "    (" + std::to_string(picture.width) + " x " + std::to_string(picture.height) +
               ", too large to draw)\n";
    }
    bool named = true;
    for (int y = 0; y < picture.height && named; ++y) {
        for (int x = 0; x < picture.width && named; ++x) {
            named = SymbolOf(picture.At(x, y), legend) != '?';
        }
    }
    const bool hex = !named && picture.width <= kHexUpTo;
    std::string text;
    for (int y = picture.height - 1; y >= 0; --y) {
        text += "    ";
        for (int x = 0; x < picture.width; ++x) {
            if (!hex) {
                text += SymbolOf(picture.At(x, y), legend);
                continue;
            }
            const uint8_t* p = picture.bytes.data() + picture.Index(x, y);
            for (int c = 0; c < picture.channels; ++c) {
                char digits[3];
                std::snprintf(digits, sizeof digits, "%02x", p[c]);
                text += digits;
            }
            text += ' ';
        }
        text += '\n';
    }
    return text;
}

inline ::testing::AssertionResult SamePicture(const Picture& actual, const Picture& expected,
                                              const Legend& legend = kColours) {
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.channels != expected.channels) {
        return ::testing::AssertionFailure() << "size " << actual.width << "x" << actual.height << " of "
                                             << actual.channels << " channels, expected " << expected.width
                                             << "x" << expected.height << " of " << expected.channels;
    }
    for (const Picture* picture : {&actual, &expected}) {
        if (picture->bytes.size() != picture->View().ByteCount()) {
            return ::testing::AssertionFailure()
                   << (picture == &actual ? "actual" : "expected") << " holds " << picture->bytes.size()
                   << " bytes, not " << picture->View().ByteCount();
        }
    }
    for (int y = 0; y < actual.height; ++y) {
        for (int x = 0; x < actual.width; ++x) {
            const size_t i = actual.Index(x, y);
            if (!std::equal(actual.bytes.begin() + static_cast<std::ptrdiff_t>(i),
                            actual.bytes.begin() + static_cast<std::ptrdiff_t>(i) + actual.channels,
                            expected.bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
                return ::testing::AssertionFailure()
                       << "first wrong pixel (" << x << ", " << y
                       << ") from the bottom left: " << Describe(actual, x, y) << ", expected "
                       << Describe(expected, x, y) << "\nactual:\n"
                       << Draw(actual, legend) << "expected:\n"
                       << Draw(expected, legend);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace quillory::pictures
