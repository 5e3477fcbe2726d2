// Encoding a picture in memory as a JPEG file's bytes. The texture's rows run bottom-up, as every
// texture's do; the file holds the top row first, as every viewer expects.
#pragma once

#include <cstdint>
#include <vector>

#include "Graphics.h"

namespace quillory {

class JpegEncoder {
public:
    virtual ~JpegEncoder() = default;
    // quality 1..100. Empty when the picture cannot be encoded (no pixels, or the codec failed).
    virtual std::vector<uint8_t> Encode(const Texture& picture, int quality) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    JpegEncoder() = default;
    JpegEncoder(const JpegEncoder&) = default;
    JpegEncoder& operator=(const JpegEncoder&) = default;
    JpegEncoder(JpegEncoder&&) = default;
    JpegEncoder& operator=(JpegEncoder&&) = default;
};

} // namespace quillory
