// A picture as the board shows it: the canvas with the colouring page's outline drawn over it,
// each outline pixel blended by its alpha ("over": the outline's colour times its alpha plus the
// canvas's times the rest). What a parent saves and sees of a stored picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quillory {

// canvas and outline: the same number of RGBA pixels, in the same layout. The result is in that
// layout too; its alpha is the outline's over the canvas's.
std::vector<uint8_t> ShownPicture(std::span<const uint8_t> canvas, std::span<const uint8_t> outline);

} // namespace quillory
