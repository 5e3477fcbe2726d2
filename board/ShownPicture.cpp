/*
 * Blends the outline over the canvas in whole-number arithmetic, one four-byte pixel at a time,
 * into a new buffer.
 */
#include "board/ShownPicture.h"

#include <cassert>

namespace quillory {

namespace {

// a * b / 255, rounded to the nearest byte.
uint32_t Scale(uint32_t a, uint32_t b) {
    // Adding 127 rounds: 3 and 128 give 511 / 255 = 2, where plain division gives 1.
    return (a * b + 127) / 255;
}

} // namespace

std::vector<uint8_t> ShownPicture(std::span<const uint8_t> canvas, std::span<const uint8_t> outline) {
    assert(canvas.size() == outline.size() && canvas.size() % 4 == 0);
    std::vector<uint8_t> shown(canvas.size());
    for (size_t i = 0; i < canvas.size(); i += 4) {
        const uint32_t alpha = outline[i + 3];
        // The two terms are at most alpha and 255 - alpha, so their sum fits a byte without
        // clamping.
        for (size_t c = 0; c < 3; ++c) {
            shown[i + c] =
                static_cast<uint8_t>(Scale(outline[i + c], alpha) + Scale(canvas[i + c], 255 - alpha));
        }
        shown[i + 3] = static_cast<uint8_t>(alpha + Scale(canvas[i + 3], 255 - alpha));
    }
    return shown;
}

} // namespace quillory
