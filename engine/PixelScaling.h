// Resampling a whole picture onto a picture of another size, on plain bytes. Rows run from the
// bottom up in both; a source with 3 channels reads as opaque. Sizes that match copy exactly.
#pragma once

#include <cstdint>
#include <span>

#include "platform/Graphics.h"

namespace quillory {

struct SourcePixels {
    std::span<const uint8_t> bytes;
    int width = 0;
    int height = 0;
    int channels = 4; // 3 (RGB) or 4 (RGBA)
};

struct TargetPixels {
    std::span<uint8_t> bytes;
    int width = 0;
    int height = 0;
    int channels = 4;
};

// Point: each target pixel takes the source pixel under its centre. Bilinear: the four source
// pixels around the target pixel's centre, weighted by distance, coordinates clamped at the edges.
void ScalePixels(const SourcePixels& source, const TargetPixels& target, FilterMode filter);

} // namespace quillory
