// JPEG encoding through libjpeg-turbo's TurboJPEG API, 4:2:0 chroma subsampling, from RGB or
// RGBA textures (alpha is dropped). The codec handle and the output buffer are kept between calls.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ImageEncoding.h"

namespace quillory {

class TurboJpegEncoder : public JpegEncoder {
public:
    TurboJpegEncoder();
    ~TurboJpegEncoder() override;
    TurboJpegEncoder(const TurboJpegEncoder&) = delete;
    TurboJpegEncoder& operator=(const TurboJpegEncoder&) = delete;
    TurboJpegEncoder(TurboJpegEncoder&&) = delete;
    TurboJpegEncoder& operator=(TurboJpegEncoder&&) = delete;

    std::vector<uint8_t> Encode(const Texture& picture, int quality) override;

private:
    void* handle_ = nullptr;          // the TurboJPEG compressor
    unsigned char* buffer_ = nullptr; // sized for the largest picture so far, by the codec's bound
    unsigned long bufferBytes_ = 0;
};

} // namespace quillory
