// Resampling a whole picture onto a picture of another size. Either may have 3 or 4 channels (a
// source without alpha reads as opaque); both store their rows in the same order. Sizes that match
// copy exactly.
#pragma once

#include "platform/Graphics.h"
#include "platform/PictureView.h"

namespace quillory {

// Point: each target pixel takes the source pixel under its centre. Bilinear: the four source
// pixels around the target pixel's centre, weighted by distance, coordinates clamped at the edges.
void ScalePixels(const ConstPictureView& source, const PictureView& target, FilterMode filter);

} // namespace quillory
