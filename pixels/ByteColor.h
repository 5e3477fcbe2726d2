// A colour of four bytes in the order r, g, b, a: the unit every canvas, stamp and palette uses.
#pragma once

#include <cstdint>

#include "platform/Math.h"

namespace quillory {

struct ByteColor {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;

    friend bool operator==(ByteColor p, ByteColor q) = default;

    // The tint a UI image gets for this colour: each byte divided by 255.
    Color ToTint() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};

} // namespace quillory
