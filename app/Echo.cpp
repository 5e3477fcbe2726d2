/*
 * Makes outside text fit for a one-line message by cutting it first and then masking its control
 * characters.
 */
#include "app/Echo.h"

#include <algorithm>

namespace quillory {

namespace {

bool ContinuesACharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

bool IsControl(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return (code < 0x20u && byte != '\t') || code == 0x7Fu;
}

} // namespace

std::string Echo(std::string_view input) {
    size_t cut = input.size();
    if (cut > kEchoLimit) {
        cut = kEchoLimit;
        // If a three-byte character fills bytes 199 to 201, input[200] is a continuation byte, so
        // the cut steps back to 199.
        while (cut > 0 && ContinuesACharacter(input[cut])) {
            --cut;
        }
    }
    std::string echo(input.substr(0, cut));
    std::replace_if(echo.begin(), echo.end(), IsControl, '?');
    return cut < input.size() ? echo + "..." : echo;
}

} // namespace quillory
