// Standard Base64 (RFC 4648 alphabet A-Z a-z 0-9 + /, padded with '=', one line, no breaks), the
// text form of a saved picture record. Decoding is strict: anything our encoder could not have
// written (a character outside the alphabet, misplaced or missing padding, a length that is not a
// multiple of 4, non-zero bits under the padding) gives std::nullopt.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

std::string EncodeBase64(std::span<const uint8_t> bytes);

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);

// The number of bytes `text` decodes to, judged from its length and padding alone (0 for a length
// that is not a multiple of 4).
size_t DecodedBase64Size(std::string_view text);

// Decodes into `destination`, which must be exactly DecodedBase64Size(text) bytes: saves a copy
// when the caller already owns the canvas. False, with `destination` in an unspecified state, when
// the text is not valid Base64 or of another size.
bool DecodeBase64Into(std::string_view text, std::span<uint8_t> destination);

} // namespace quillory
