#include "pixels/PictureTransforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quillory {

namespace {

// The divisor of degrees into radians, in single precision as the stamps have always used it.
constexpr float kDegreesPerRadian = 57.295776f;

size_t PixelIndex(int x, int y, int width) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

void CopyPixel(const PictureView& source, int sx, int sy, std::vector<uint8_t>& out, int ox, int oy) {
    std::copy_n(source.bytes.data() + PixelIndex(sx, sy, source.width), 4,
                out.data() + PixelIndex(ox, oy, source.width));
}

bool Inside(const PictureView& picture, int x, int y) {
    return x >= 0 && y >= 0 && x < picture.width && y < picture.height;
}

uint8_t ChannelByte(float value) {
    return static_cast<uint8_t>(static_cast<int>(value * 255.0f));
}

enum class Order { RowByRow, ColumnByColumn };

std::vector<uint8_t> ReadInOrder(const Texture& texture, Order order) {
    const bool rows = order == Order::RowByRow;
    const int outer = rows ? texture.Height() : texture.Width();
    const int inner = rows ? texture.Width() : texture.Height();
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(outer) * static_cast<size_t>(inner) * 4);
    for (int i = 0; i < outer; ++i) {
        for (int j = 0; j < inner; ++j) {
            const Color c = rows ? texture.GetPixel(j, i) : texture.GetPixel(i, j);
            out.insert(out.end(), {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)});
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> RotatePicture(const PictureView& source, float degrees) {
    assert(source.bytes.size() >= PixelIndex(0, source.height, source.width));
    std::vector<uint8_t> out(PixelIndex(0, source.height, source.width), 0);
    const float radians = degrees / kDegreesPerRadian;
    const float sn = std::sin(radians);
    const float cs = std::cos(radians);
    const int hw = source.width / 2;
    const int hh = source.height / 2;
    for (int y = 0; y < source.height; ++y) {
        const auto dy = static_cast<float>(y - hh);
        for (int x = 0; x < source.width; ++x) {
            const auto dx = static_cast<float>(x - hw);
            const auto srcY = static_cast<int>(cs * dy - sn * dx + static_cast<float>(hh));
            const auto srcX = static_cast<int>(sn * dy + cs * dx + static_cast<float>(hw));
            if (Inside(source, srcX, srcY)) {
                CopyPixel(source, srcX, srcY, out, x, y);
            }
        }
    }
    return out;
}

std::vector<uint8_t> FlipPicture(const PictureView& source, FlipAxis axis) {
    assert(source.bytes.size() >= PixelIndex(0, source.height, source.width));
    std::vector<uint8_t> out(PixelIndex(0, source.height, source.width), 0);
    const int w = source.width;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < source.height; ++y) {
            if (axis == FlipAxis::LeftRight) {
                CopyPixel(source, x, y, out, w - 1 - x, y);
            } else if (Inside(source, y, x) && Inside(source, y, w - 1 - x)) {
                CopyPixel(source, y, x, out, y, w - 1 - x);
            }
        }
    }
    return out;
}

std::vector<uint8_t> ReadRows(const Texture& texture) {
    return ReadInOrder(texture, Order::RowByRow);
}

std::vector<uint8_t> ReadColumns(const Texture& texture) {
    return ReadInOrder(texture, Order::ColumnByColumn);
}

Texture TextureFromBytes(std::span<const uint8_t> bytes, int width, int height) {
    Texture texture(width, height, PixelFormat::Rgba8);
    texture.LoadRawBytes(bytes);
    texture.Commit();
    return texture;
}

} // namespace quillory
