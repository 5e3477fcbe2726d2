// Same-size picture transforms of the stamp preparations, over RGBA pictures stored row by row
// with row 0 at the bottom (the output has the source's layout), and the readers that turn a Texture into the
// byte layouts the brushes use. The transforms are nearest-neighbour and exact: they only move whole pixels.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/Graphics.h"
#include "platform/PictureView.h"

namespace quillory {

enum class FlipAxis {
    LeftRight, // output (w - 1 - x, y) = source (x, y)
    UpsideDown // output (y, w - 1 - x) = source (y, x): a top-to-bottom mirror of a square picture
};

// Rotated by `degrees` about the centre (w / 2, h / 2): each output pixel takes the source pixel
// its offset turns onto, truncated toward zero; pixels that turn in from outside stay (0, 0, 0, 0).
std::vector<uint8_t> RotatePicture(const ConstPictureView& source, float degrees);

// Mirrored; pixels of a non-square picture that the upside-down mapping would take from or put
// outside the picture are left (0, 0, 0, 0).
std::vector<uint8_t> FlipPicture(const ConstPictureView& source, FlipAxis axis);

// The picture's pixels read as floats and stored as trunc(channel * 255), row by row from the
// bottom (the stamp layout), or column by column from the left (the pattern layout).
std::vector<uint8_t> ReadRows(const Texture& texture);
std::vector<uint8_t> ReadColumns(const Texture& texture);

// A new committed RGBA texture holding `bytes` (row by row, width * height * 4 bytes).
Texture TextureFromBytes(std::span<const uint8_t> bytes, int width, int height);

} // namespace quillory
