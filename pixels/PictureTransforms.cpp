/*
 * Rotates and mirrors RGBA pictures held as bytes, and carries pixels between such bytes and
 * textures. Both transforms start from the zeroed buffer of BlankLike and fill it through
 * CopyPixel, so an output pixel that nothing is copied to stays transparent black. The two readers
 * share one loop and differ only in which axis runs outermost.
 */
#include "pixels/PictureTransforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace quillory {

namespace {

// The divisor of degrees into radians, in single precision as the stamps have always used it.
constexpr float kDegreesPerRadian = 57.295776f;

// The output has the source's size and layout, so one index serves both.
void CopyPixel(const ConstPictureView& source, int sx, int sy, std::vector<uint8_t>& out, int ox, int oy) {
    // Neither position is checked here, so callers must keep both inside the picture.
    std::copy_n(source.Pixel(source.Index(sx, sy)), 4, out.data() + source.Index(ox, oy));
}

// A transparent black picture of the source's size.
std::vector<uint8_t> BlankLike(const ConstPictureView& source) {
    assert(source.channels == 4 && source.bytes.size() >= source.ByteCount());
    return std::vector<uint8_t>(source.ByteCount(), 0);
}

uint8_t ChannelByte(float value) {
    // The cast drops the fraction: 0.5 becomes 127.5 and is stored as 127.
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
            // The inner index is x by rows and y by columns. In a texture 2 wide and 3 high, pixel
            // (1, 0) comes second by rows but fourth by columns.
            const Color c = rows ? texture.GetPixel(j, i) : texture.GetPixel(i, j);
            out.insert(out.end(), {ChannelByte(c.r), ChannelByte(c.g), ChannelByte(c.b), ChannelByte(c.a)});
        }
    }
    return out;
}

} // namespace

std::vector<uint8_t> RotatePicture(const ConstPictureView& source, float degrees) {
    std::vector<uint8_t> out = BlankLike(source);
    const float radians = degrees / kDegreesPerRadian;
    const float sn = std::sin(radians);
    const float cs = std::cos(radians);
    const int hw = source.width / 2;
    const int hh = source.height / 2;
    for (int y = 0; y < source.height; ++y) {
        const auto dy = static_cast<float>(y - hh);
        for (int x = 0; x < source.width; ++x) {
            const auto dx = static_cast<float>(x - hw);
            // Working back from the output pixel leaves no holes inside the turned picture. The
            // centre is added before the cast, so the final coordinate is what gets truncated. At
            // 45 degrees in a 4 by 4 picture, output (3, 2) has dx 1 and dy 0, so srcY is 1.29,
            // srcX is 2.71 and source (2, 1) is taken.
            const auto srcY = static_cast<int>(cs * dy - sn * dx + static_cast<float>(hh));
            const auto srcX = static_cast<int>(sn * dy + cs * dx + static_cast<float>(hw));
            if (source.Contains(srcX, srcY)) {
                CopyPixel(source, srcX, srcY, out, x, y);
            }
        }
    }
    return out;
}

std::vector<uint8_t> FlipPicture(const ConstPictureView& source, FlipAxis axis) {
    std::vector<uint8_t> out = BlankLike(source);
    const int w = source.width;
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < source.height; ++y) {
            if (axis == FlipAxis::LeftRight) {
                CopyPixel(source, x, y, out, w - 1 - x, y);
            } else if (source.Contains(y, x) && source.Contains(y, w - 1 - x)) {
                // Here x counts rows, but only up to the width. In a picture 2 wide and 3 high,
                // rows 0 and 1 swap and row 2 stays blank.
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
