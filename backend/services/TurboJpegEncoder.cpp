#include "backend/services/TurboJpegEncoder.h"

#include <algorithm>
#include <turbojpeg.h>

namespace quillory {

TurboJpegEncoder::TurboJpegEncoder() : handle_(tjInitCompress()) {}

TurboJpegEncoder::~TurboJpegEncoder() {
    tjFree(buffer_);
    if (handle_ != nullptr) {
        tjDestroy(handle_);
    }
}

std::vector<uint8_t> TurboJpegEncoder::Encode(const Texture& picture, int quality) {
    const int width = picture.Width();
    const int height = picture.Height();
    if (handle_ == nullptr || width <= 0 || height <= 0) {
        return {};
    }
    const bool rgba = picture.Format() == PixelFormat::Rgba8;
    const int pixelFormat = rgba ? TJPF_RGBA : TJPF_RGB;
    const int pitch = width * Texture::BytesPerPixel(picture.Format());
    // The worst case for this size, so the codec never reallocates behind our back.
    const unsigned long bound = tjBufSize(width, height, TJSAMP_420);
    if (bound > bufferBytes_) {
        tjFree(buffer_);
        buffer_ = tjAlloc(static_cast<int>(bound));
        bufferBytes_ = buffer_ != nullptr ? bound : 0;
        if (buffer_ == nullptr) {
            return {};
        }
    }
    unsigned long size = bufferBytes_;
    // Texture rows run bottom-up; TJFLAG_BOTTOMUP reads them so, and the file gets the top row first.
    const int failed =
        tjCompress2(handle_, picture.Bytes().data(), width, pitch, height, pixelFormat, &buffer_, &size,
                    TJSAMP_420, std::clamp(quality, 1, 100), TJFLAG_BOTTOMUP | TJFLAG_NOREALLOC);
    if (failed != 0) {
        return {};
    }
    return {buffer_, buffer_ + size};
}

} // namespace quillory
