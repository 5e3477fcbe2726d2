// A picture seen through its bytes: width x height pixels of `channels` bytes each (R, G, B, then
// A when there are 4), stored row after row with no padding. The view owns nothing: canvases,
// stamps, patterns, textures and render targets keep their bytes and hand out views of them.
// PictureView may write the pixels, ConstPictureView only reads them, and a PictureView passes
// wherever a ConstPictureView is asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

namespace quillory {

// Which row of the picture the bytes start with. The canvas, textures and render targets start
// with the bottom row (row 0 is the bottom); pictures from outside, such as SDL's read-back, start
// with the top row. Index() counts rows in the order they are stored either way, so the order
// costs nothing per pixel: it is what a function taking two views checks they agree on.
enum class RowOrder { BottomUp, TopDown };

// Made as {bytes, width, height}, which means RGBA with the bottom row first, or with the channels
// and the row order given after them.
template <typename Byte> struct BasicPictureView {
    static_assert(std::is_same_v<std::remove_const_t<Byte>, uint8_t>, "a picture view is over bytes");

    std::span<Byte> bytes; // at least ByteCount() of them
    int width = 0;         // pixels
    int height = 0;
    int channels = 4; // 4 (RGBA) for canvases, stamps, patterns and render targets; 3 (RGB) for some textures
    RowOrder rowOrder = RowOrder::BottomUp;

    // The same pixels, read-only.
    // Implicit on purpose, as std::span<T> to std::span<const T>: a writable view is passed
    // wherever a read-only one is asked for.
    // NOLINTNEXTLINE(google-explicit-constructor): a widening to const, never a narrowing
    operator BasicPictureView<const Byte>() const requires(!std::is_const_v<Byte>) {
        return {bytes, width, height, channels, rowOrder};
    }

    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Index of the first byte of pixel (x, y), y counted in storage order. Index(0, y) is where row
    // y starts: the byte count of the rows stored before it.
    size_t Index(int x, int y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
               static_cast<size_t>(channels);
    }

    // The pixel whose first byte is at `index`.
    Byte* Pixel(size_t index) const { return bytes.data() + index; }

    // width * height * channels: the bytes the picture covers.
    size_t ByteCount() const { return Index(0, height); }
};

using PictureView = BasicPictureView<uint8_t>;
using ConstPictureView = BasicPictureView<const uint8_t>;

} // namespace quillory
