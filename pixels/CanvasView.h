// A view of an RGBA picture in canvas layout: width x height pixels, row 0 at the bottom, pixel
// (x, y) at bytes (y * width + x) * 4 ... +3 in the order R, G, B, A. The view owns nothing; the
// pixel work writes through it into buffers the board owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quillory {

struct CanvasView {
    static constexpr int kChannels = 4;

    std::span<uint8_t> bytes;
    int width = 0;
    int height = 0;

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Index of the first byte of pixel (x, y); the pixel must lie on the canvas.
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * kChannels;
    }
    uint8_t* Pixel(size_t index) const { return bytes.data() + index; }
};

} // namespace quillory
