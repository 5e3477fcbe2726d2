// Pictures in memory and the drawing services around them. A Texture keeps its bytes on the CPU,
// rows from the bottom up (row 0 is the bottom row), and counts its commits so that a backend
// uploads it only when it changed, and then only the rows that changed.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "Math.h"
#include "PictureView.h"

namespace quillory {

enum class PixelFormat { Rgba8, Rgb8 };
enum class FilterMode { Point, Bilinear };
enum class WrapMode { Clamp, Repeat };
enum class Mipmaps { None, Generate };

class Texture {
public:
    Texture(int width, int height, PixelFormat format = PixelFormat::Rgba8, Mipmaps mipmaps = Mipmaps::None)
        : width_(width), height_(height), format_(format), mipmaps_(mipmaps),
          bytes_(static_cast<size_t>(width) * static_cast<size_t>(height) *
                     static_cast<size_t>(BytesPerPixel(format)),
                 0) {
        assert(width >= 0 && height >= 0);
    }
    // Takes over `bytes`, which hold exactly width x height pixels of `format` in this layout: a
    // picture decoded elsewhere becomes a texture without being cleared or copied again.
    Texture(int width, int height, std::vector<uint8_t> bytes, PixelFormat format = PixelFormat::Rgba8,
            Mipmaps mipmaps = Mipmaps::None)
        : width_(width), height_(height), format_(format), mipmaps_(mipmaps), bytes_(std::move(bytes)) {
        assert(width >= 0 && height >= 0);
        assert(bytes_.size() == static_cast<size_t>(width) * static_cast<size_t>(height) *
                                    static_cast<size_t>(BytesPerPixel(format)));
    }

    static int BytesPerPixel(PixelFormat format) { return format == PixelFormat::Rgba8 ? 4 : 3; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    PixelFormat Format() const { return format_; }
    Mipmaps MipmapSetting() const { return mipmaps_; }
    FilterMode Filter() const { return filter_; }
    WrapMode Wrap() const { return wrap_; }
    void SetFilter(FilterMode filter) { filter_ = filter; }
    void SetWrap(WrapMode wrap) { wrap_ = wrap; }

    // Bulk access to the bytes in their own layout. Changes show after Commit.
    std::span<uint8_t> Bytes() { return bytes_; }
    std::span<const uint8_t> Bytes() const { return bytes_; }
    // The same bytes as a picture of 4 (Rgba8) or 3 (Rgb8) channels, row 0 at the bottom.
    PictureView View() { return {bytes_, width_, height_, BytesPerPixel(format_)}; }
    ConstPictureView View() const { return {bytes_, width_, height_, BytesPerPixel(format_)}; }

    // Replaces all bytes; the source must hold exactly Bytes().size() bytes or more (extra ignored).
    void LoadRawBytes(std::span<const uint8_t> source) {
        const size_t n = std::min(source.size(), bytes_.size());
        std::copy_n(source.begin(), n, bytes_.begin());
    }

    // Per-pixel float access; (x, y) with y = 0 the bottom row. RGB pictures read alpha as 1.
    Color GetPixel(int x, int y) const {
        const size_t i = View().Index(x, y);
        const float a = format_ == PixelFormat::Rgba8 ? bytes_[i + 3] / 255.0f : 1.0f;
        return {bytes_[i] / 255.0f, bytes_[i + 1] / 255.0f, bytes_[i + 2] / 255.0f, a};
    }
    void SetPixel(int x, int y, Color c) {
        const size_t i = View().Index(x, y);
        bytes_[i] = ToByte(c.r);
        bytes_[i + 1] = ToByte(c.g);
        bytes_[i + 2] = ToByte(c.b);
        if (format_ == PixelFormat::Rgba8) {
            bytes_[i + 3] = ToByte(c.a);
        }
    }

    // Hands the bytes to the drawing side. CommitRows narrows the upload to rows [firstRow, endRow).
    void Commit() { CommitRows(0, height_); }
    void CommitRows(int firstRow, int endRow) {
        firstRow = std::clamp(firstRow, 0, height_);
        endRow = std::clamp(endRow, firstRow, height_);
        if (dirtyEnd_ <= dirtyBegin_) {
            dirtyBegin_ = firstRow;
            dirtyEnd_ = endRow;
        } else {
            dirtyBegin_ = std::min(dirtyBegin_, firstRow);
            dirtyEnd_ = std::max(dirtyEnd_, endRow);
        }
        ++version_;
    }
    uint64_t Version() const { return version_; }
    // Rows committed since the drawing side last took them; taking clears the range.
    RectInt TakeDirtyRows() {
        RectInt rows{0, dirtyBegin_, width_, std::max(0, dirtyEnd_ - dirtyBegin_)};
        dirtyBegin_ = dirtyEnd_ = 0;
        return rows;
    }

    // A float channel in [0, 1] becomes a byte by truncation: trunc(value * 255).
    static uint8_t ToByte(float value) {
        const float scaled = std::clamp(value, 0.0f, 1.0f) * 255.0f;
        return static_cast<uint8_t>(scaled);
    }

private:
    int width_;
    int height_;
    PixelFormat format_;
    Mipmaps mipmaps_;
    FilterMode filter_ = FilterMode::Bilinear;
    WrapMode wrap_ = WrapMode::Repeat;
    std::vector<uint8_t> bytes_;
    uint64_t version_ = 0;
    int dirtyBegin_ = 0;
    int dirtyEnd_ = 0;
};

// An offscreen RGBA picture that can be drawn into and read back. It owns its bytes; the pixel
// work sees them through View().
struct RenderTarget {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes; // RGBA, row 0 at the bottom

    PictureView View() { return {bytes, width, height}; }
    ConstPictureView View() const { return {bytes, width, height}; }
};

enum class DepthBuffer { None, Bits24 };

// Render targets, picture copies and read-back.
class Graphics {
public:
    virtual ~Graphics() = default;
    Graphics() = default;
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    Graphics(Graphics&&) = delete;
    Graphics& operator=(Graphics&&) = delete;

    virtual std::shared_ptr<RenderTarget> AcquireTemporaryTarget(int width, int height,
                                                                 DepthBuffer depth) = 0;
    virtual void ReleaseTemporaryTarget(std::shared_ptr<RenderTarget> target) = 0;
    // Draws the whole source onto the whole target, scaled with the source's own filter setting.
    virtual void CopyTexture(const Texture& source, RenderTarget& target) = 0;
    // The target that ReadPixels reads from; nullptr means the last drawn screen frame.
    virtual std::shared_ptr<RenderTarget> ActiveTarget() const = 0;
    virtual void SetActiveTarget(std::shared_ptr<RenderTarget> target) = 0;
    // Copies the rectangle (origin bottom-left) of the active target into destination at (dx, dy).
    // Returns false when the active target or the screen frame does not cover the rectangle.
    virtual bool ReadPixels(RectInt area, Texture& destination, int dx, int dy) = 0;
};

} // namespace quillory
