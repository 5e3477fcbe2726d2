// The saved picture record: the raw canvas bytes as one line of standard Base64, stored under the
// picture key. The board writes and reads it; the carousel reads it for a tile's thumbnail.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillory {

std::string EncodePictureRecord(std::span<const uint8_t> canvas);

// Decodes the record into `canvas` when it is valid Base64 of exactly canvas.size() bytes; false
// otherwise, with `canvas` in an unspecified state. A record of another size would read past the
// canvas, so it counts as no record at all.
bool DecodePictureRecord(std::string_view record, std::span<uint8_t> canvas);

} // namespace quillory
