/*
 * Converts bytes to padded Base64 text and back through lookup tables built at compile time.
 * Encoding and decoding both run a fast loop over whole three-byte groups, then finish a partial
 * last group separately. The decoder accepts only the text the encoder would write for the same
 * bytes, so the two must change together.
 */
#include "pixels/Base64.h"

#include <array>

namespace quillory {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kNotInAlphabet = 0xFF;

// Value of each character, or kNotInAlphabet ('=' included: padding is handled on its own).
constexpr std::array<uint8_t, 256> kValues = [] {
    std::array<uint8_t, 256> values{};
    values.fill(kNotInAlphabet);
    for (size_t i = 0; i < kAlphabet.size(); ++i) {
        values[static_cast<uint8_t>(kAlphabet[i])] = static_cast<uint8_t>(i);
    }
    return values;
}();

// Two output characters for every 12-bit group, so the encoder makes two lookups per three bytes.
constexpr std::array<std::array<char, 2>, 4096> kPairs = [] {
    std::array<std::array<char, 2>, 4096> pairs{};
    for (size_t i = 0; i < pairs.size(); ++i) {
        pairs[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    }
    return pairs;
}();

// Needs at least two characters when the text ends in '='; both callers rule out lengths that are
// not a multiple of 4 first.
size_t PaddingOf(std::string_view text) {
    if (text.empty() || text.back() != '=') {
        return 0;
    }
    return text[text.size() - 2] == '=' ? 2 : 1;
}

} // namespace

std::string EncodeBase64(std::span<const uint8_t> bytes) {
    // Rounds up to whole groups, so 4 bytes give 8 characters. Filling with '=' first means the
    // tail below only overwrites what it needs and the padding is already there.
    std::string text((bytes.size() + 2) / 3 * 4, '=');
    char* out = text.data();
    const size_t whole = bytes.size() / 3 * 3;
    const uint8_t* in = bytes.data();
    for (size_t i = 0; i < whole; i += 3, out += 4) {
        const uint32_t group = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        // Bytes 4D 61 6E form 0x4D616E, split into 0x4D6 and 0x16E, which look up "TW" and "Fu".
        const auto& high = kPairs[group >> 12];
        const auto& low = kPairs[group & 0xFFF];
        out[0] = high[0];
        out[1] = high[1];
        out[2] = low[0];
        out[3] = low[1];
    }
    const size_t rest = bytes.size() - whole;
    if (rest > 0) {
        // The absent bytes count as zero, which leaves the zero bits under the padding that the
        // decoder insists on.
        const uint32_t group = uint32_t(in[whole]) << 16 | (rest == 2 ? uint32_t(in[whole + 1]) << 8 : 0U);
        out[0] = kAlphabet[group >> 18];
        out[1] = kAlphabet[(group >> 12) & 63];
        if (rest == 2) {
            out[2] = kAlphabet[(group >> 6) & 63];
        }
    }
    return text;
}

size_t DecodedBase64Size(std::string_view text) {
    if (text.size() % 4 != 0) {
        return 0;
    }
    return text.size() / 4 * 3 - PaddingOf(text);
}

bool DecodeBase64Into(std::string_view text, std::span<uint8_t> destination) {
    if (text.size() % 4 != 0 || destination.size() != DecodedBase64Size(text)) {
        return false;
    }
    const size_t padding = PaddingOf(text);
    const size_t wholeGroups = text.size() / 4 - (padding > 0 ? 1 : 0);
    const auto* in = reinterpret_cast<const uint8_t*>(text.data());
    uint8_t* out = destination.data();
    // Any character outside the alphabet has its top bit set in the table, so one test per group.
    uint32_t invalid = 0;
    for (size_t g = 0; g < wholeGroups; ++g, in += 4, out += 3) {
        const uint32_t a = kValues[in[0]];
        const uint32_t b = kValues[in[1]];
        const uint32_t c = kValues[in[2]];
        const uint32_t d = kValues[in[3]];
        invalid |= a | b | c | d;
        const uint32_t group = a << 18 | b << 12 | c << 6 | d;
        out[0] = uint8_t(group >> 16);
        out[1] = uint8_t(group >> 8);
        out[2] = uint8_t(group);
    }
    // Tested only after the loop, so a refused text may already have overwritten the destination.
    if ((invalid & 0x80U) != 0) {
        return false;
    }
    if (padding == 0) {
        return true;
    }
    // The final group: two or three characters, then padding; the bits under the padding are 0.
    const uint32_t a = kValues[in[0]];
    const uint32_t b = kValues[in[1]];
    const uint32_t c = padding == 1 ? kValues[in[2]] : 0;
    if (((a | b | c) & 0x80U) != 0) {
        return false;
    }
    const uint32_t group = a << 18 | b << 12 | c << 6;
    // "TQ==" gives 0x4D0000 and passes as the byte 4D; "TR==" gives 0x4D1000, whose leftover bit
    // would be lost, so it is refused.
    if ((group & (padding == 1 ? 0xFFU : 0xFFFFU)) != 0) {
        return false;
    }
    out[0] = uint8_t(group >> 16);
    if (padding == 1) {
        out[1] = uint8_t(group >> 8);
    }
    return true;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text) {
    // A bad length sizes this to 0 and is then refused below, while empty text succeeds with an
    // empty vector.
    std::vector<uint8_t> bytes(DecodedBase64Size(text));
    if (!DecodeBase64Into(text, bytes)) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace quillory
