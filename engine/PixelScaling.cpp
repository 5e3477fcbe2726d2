#include "engine/PixelScaling.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

namespace quillory {

namespace {

constexpr int kMaxChannels = 4;

size_t PixelOffset(int x, int y, int width, int channels) {
    return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
           static_cast<size_t>(channels);
}

// Writes one source pixel as a target pixel, adding opaque alpha when the source has none.
void CopyPixel(const uint8_t* from, int fromChannels, uint8_t* to, int toChannels) {
    for (int c = 0; c < toChannels; ++c) {
        to[c] = c < fromChannels ? from[c] : uint8_t{255};
    }
}

void CopySameSize(const SourcePixels& source, const TargetPixels& target) {
    if (source.channels == target.channels) {
        std::copy_n(source.bytes.begin(), PixelOffset(0, source.height, source.width, source.channels),
                    target.bytes.begin());
        return;
    }
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            CopyPixel(&source.bytes[PixelOffset(x, y, source.width, source.channels)], source.channels,
                      &target.bytes[PixelOffset(x, y, target.width, target.channels)], target.channels);
        }
    }
}

// The source index under the centre of target index i, in integers: floor((i + 0.5) * from / to).
int NearestIndex(int i, int from, int to) {
    const int64_t index = (2 * static_cast<int64_t>(i) + 1) * from / (2 * static_cast<int64_t>(to));
    return static_cast<int>(std::min<int64_t>(index, from - 1));
}

void ScalePoint(const SourcePixels& source, const TargetPixels& target) {
    std::vector<int> columns(static_cast<size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        columns[static_cast<size_t>(x)] = NearestIndex(x, source.width, target.width);
    }
    for (int y = 0; y < target.height; ++y) {
        const int sy = NearestIndex(y, source.height, target.height);
        for (int x = 0; x < target.width; ++x) {
            CopyPixel(&source.bytes[PixelOffset(columns[static_cast<size_t>(x)], sy, source.width, source.channels)],
                      source.channels, &target.bytes[PixelOffset(x, y, target.width, target.channels)],
                      target.channels);
        }
    }
}

// Where the centre of target index i falls between two source indices, and how far towards the
// second one it lies.
struct Tap {
    int first = 0;
    int second = 0;
    float weight = 0.0f;
};

std::vector<Tap> BilinearTaps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / static_cast<double>(to);
    for (int i = 0; i < to; ++i) {
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(from - 1));
        const int first = static_cast<int>(std::floor(centre));
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), static_cast<float>(centre - first)};
    }
    return taps;
}

float Channel(const SourcePixels& source, int x, int y, int c) {
    if (c >= source.channels) {
        return 255.0f;
    }
    return source.bytes[PixelOffset(x, y, source.width, source.channels) + static_cast<size_t>(c)];
}

void ScaleBilinear(const SourcePixels& source, const TargetPixels& target) {
    const std::vector<Tap> columns = BilinearTaps(source.width, target.width);
    const std::vector<Tap> rows = BilinearTaps(source.height, target.height);
    for (int y = 0; y < target.height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        for (int x = 0; x < target.width; ++x) {
            const Tap& col = columns[static_cast<size_t>(x)];
            uint8_t* out = &target.bytes[PixelOffset(x, y, target.width, target.channels)];
            for (int c = 0; c < std::min(target.channels, kMaxChannels); ++c) {
                const float bottom = Channel(source, col.first, row.first, c) * (1.0f - col.weight) +
                                     Channel(source, col.second, row.first, c) * col.weight;
                const float top = Channel(source, col.first, row.second, c) * (1.0f - col.weight) +
                                  Channel(source, col.second, row.second, c) * col.weight;
                const float value = bottom * (1.0f - row.weight) + top * row.weight;
                out[c] = static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
        }
    }
}

} // namespace

void ScalePixels(const SourcePixels& source, const TargetPixels& target, FilterMode filter) {
    assert(source.bytes.size() >= PixelOffset(0, source.height, source.width, source.channels));
    assert(target.bytes.size() >= PixelOffset(0, target.height, target.width, target.channels));
    if (target.width <= 0 || target.height <= 0 || source.width <= 0 || source.height <= 0) {
        return;
    }
    if (source.width == target.width && source.height == target.height) {
        CopySameSize(source, target);
    } else if (filter == FilterMode::Point) {
        ScalePoint(source, target);
    } else {
        ScaleBilinear(source, target);
    }
}

} // namespace quillory
