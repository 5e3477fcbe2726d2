// The drawn frame as the engine reads it back: SDL keeps it as XRGB8888 rows from the top, the
// engine wants RGBA rows from the bottom (RenderTarget). One pass turns the rows over and puts the
// bytes in order, so no read-back converts the frame twice.
#pragma once

#include <cstdint>

#include "platform/Graphics.h"

namespace quillory {

// `pixels`: `height` rows of `width` XRGB8888 pixels, `pitch` bytes apart, the top row first.
// `target` becomes that frame, opaque.
void ReadXrgbFrame(const void* pixels, int pitch, int width, int height, RenderTarget& target);

} // namespace quillory
