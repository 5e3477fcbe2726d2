#include "pixels/PictureRecord.h"

#include "pixels/Base64.h"

namespace quillory {

std::string EncodePictureRecord(std::span<const uint8_t> canvas) {
    return EncodeBase64(canvas);
}

bool DecodePictureRecord(std::string_view record, std::span<uint8_t> canvas) {
    return DecodedBase64Size(record) == canvas.size() && DecodeBase64Into(record, canvas);
}

} // namespace quillory
