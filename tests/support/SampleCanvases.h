// Canvases for storage tests and benchmarks, in the canvas layout (RGBA, row 0 at the bottom):
// white sheets, random bytes, and sheets painted the way a child paints them (round-brush strokes
// in palette colours, bucket fills, spray) so compression is measured on what the app stores.
// They are full-size and only ever measured or round-tripped, never compared pixel by pixel, so
// they stay apart from the tiny pictures written as rows in PictureRows.h.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace quillory::samples {

inline constexpr int kSheetWidth = 1024;
inline constexpr int kSheetHeight = 576;
inline constexpr size_t kSheetBytes = size_t{kSheetWidth} * kSheetHeight * 4;

struct Sheet {
    int width = kSheetWidth;
    int height = kSheetHeight;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(size_t(width) * size_t(height) * 4, uint8_t{255});
};

inline constexpr std::array<std::array<uint8_t, 4>, 8> kPalette{{{230, 25, 35, 255},
                                                                 {250, 200, 20, 255},
                                                                 {30, 160, 60, 255},
                                                                 {20, 90, 220, 255},
                                                                 {140, 60, 200, 255},
                                                                 {255, 130, 180, 255},
                                                                 {120, 70, 30, 255},
                                                                 {0, 0, 0, 255}}};

inline void PutPixel(Sheet& sheet, int x, int y, const std::array<uint8_t, 4>& colour) {
    if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height) {
        return;
    }
    std::copy(colour.begin(), colour.end(), sheet.pixels.begin() + (ptrdiff_t(y) * sheet.width + x) * 4);
}

inline void Dab(Sheet& sheet, int cx, int cy, int radius, const std::array<uint8_t, 4>& colour) {
    for (int y = -radius; y <= radius; ++y) {
        for (int x = -radius; x <= radius; ++x) {
            if (x * x + y * y <= radius * radius) {
                PutPixel(sheet, cx + x, cy + y, colour);
            }
        }
    }
}

// One finger stroke: a wandering line of dabs a few pixels apart, in one colour and brush size.
// onDab(x, y, radius) sees every dab once it is painted, as the board marks what it wrote.
template <typename OnDab> void PaintStroke(Sheet& sheet, std::mt19937& random, OnDab&& onDab) {
    std::uniform_int_distribution<int> px(0, sheet.width - 1);
    std::uniform_int_distribution<int> py(0, sheet.height - 1);
    std::uniform_int_distribution<int> turn(-6, 6);
    const auto& colour = kPalette[random() % kPalette.size()];
    const int radius = std::array{4, 8, 16, 24}[random() % 4];
    int x = px(random);
    int y = py(random);
    int dx = turn(random);
    int dy = turn(random);
    for (int step = 0; step < 80; ++step) {
        Dab(sheet, x, y, radius, colour);
        onDab(x, y, radius);
        dx = std::clamp(dx + turn(random) / 3, -6, 6);
        dy = std::clamp(dy + turn(random) / 3, -6, 6);
        x = std::clamp(x + dx, 0, sheet.width - 1);
        y = std::clamp(y + dy, 0, sheet.height - 1);
    }
}

inline void PaintStroke(Sheet& sheet, std::mt19937& random) {
    PaintStroke(sheet, random, [](int, int, int) {});
}

// A bucket fill of an oval region, as the fill of an outlined shape would leave it.
inline void PaintFill(Sheet& sheet, std::mt19937& random) {
    const auto& colour = kPalette[random() % kPalette.size()];
    const int cx = int(random() % unsigned(sheet.width));
    const int cy = int(random() % unsigned(sheet.height));
    const int rx = 40 + int(random() % 120);
    const int ry = 30 + int(random() % 90);
    for (int y = -ry; y <= ry; ++y) {
        for (int x = -rx; x <= rx; ++x) {
            if (double(x) * x / (double(rx) * rx) + double(y) * y / (double(ry) * ry) <= 1.0) {
                PutPixel(sheet, cx + x, cy + y, colour);
            }
        }
    }
}

// A spray patch: scattered single pixels, the least compressible thing the app paints.
inline void PaintSpray(Sheet& sheet, std::mt19937& random) {
    const auto& colour = kPalette[random() % kPalette.size()];
    const int cx = int(random() % unsigned(sheet.width));
    const int cy = int(random() % unsigned(sheet.height));
    std::normal_distribution<double> spread(0.0, 25.0);
    for (int i = 0; i < 3000; ++i) {
        PutPixel(sheet, cx + int(spread(random)), cy + int(spread(random)), colour);
    }
}

// A white sheet after the given numbers of bucket fills, brush strokes and spray patches.
inline Sheet Painted(uint32_t seed, int fills, int strokes, int sprays) {
    Sheet sheet;
    std::mt19937 random(seed);
    for (int i = 0; i < fills; ++i) {
        PaintFill(sheet, random);
    }
    for (int i = 0; i < strokes; ++i) {
        PaintStroke(sheet, random);
    }
    for (int i = 0; i < sprays; ++i) {
        PaintSpray(sheet, random);
    }
    return sheet;
}

// "A few strokes and fills": what a canvas looks like a minute into colouring.
inline Sheet FewStrokes(uint32_t seed = 7) {
    return Painted(seed, 3, 6, 0);
}

// A finished, busy picture: many strokes and fills, some spray.
inline Sheet BusyPicture(uint32_t seed = 11) {
    return Painted(seed, 25, 120, 6);
}

inline std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
    std::vector<uint8_t> bytes(count);
    std::mt19937 random(seed);
    std::generate(bytes.begin(), bytes.end(), [&random] { return uint8_t(random() & 0xFF); });
    return bytes;
}

} // namespace quillory::samples
