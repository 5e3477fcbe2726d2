#include "engine/PixelScaling.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

namespace quillory {

namespace {

// Writes one source pixel as a target pixel, adding opaque alpha when the source has none.
void CopyPixel(const uint8_t* from, int fromChannels, uint8_t* to, int toChannels) {
    for (int c = 0; c < toChannels; ++c) {
        to[c] = c < fromChannels ? from[c] : uint8_t{255};
    }
}

void CopySameSize(const ConstPictureView& source, const PictureView& target) {
    if (source.channels == target.channels) {
        std::copy_n(source.bytes.begin(), source.ByteCount(), target.bytes.begin());
        return;
    }
    for (int y = 0; y < target.height; ++y) {
        for (int x = 0; x < target.width; ++x) {
            CopyPixel(source.Pixel(source.Index(x, y)), source.channels, target.Pixel(target.Index(x, y)),
                      target.channels);
        }
    }
}

// The source index under the centre of target index i, in integers: floor((i + 0.5) * from / to).
int NearestIndex(int i, int from, int to) {
    const int64_t index = (2 * static_cast<int64_t>(i) + 1) * from / (2 * static_cast<int64_t>(to));
    return static_cast<int>(std::min<int64_t>(index, from - 1));
}

void ScalePoint(const ConstPictureView& source, const PictureView& target) {
    std::vector<size_t> columns(static_cast<size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        columns[static_cast<size_t>(x)] = source.Index(NearestIndex(x, source.width, target.width), 0);
    }
    const bool sameLayout = source.channels == target.channels;
    for (int y = 0; y < target.height; ++y) {
        const uint8_t* row = source.Pixel(source.Index(0, NearestIndex(y, source.height, target.height)));
        uint8_t* out = target.Pixel(target.Index(0, y));
        for (const size_t column : columns) {
            if (sameLayout && target.channels == 4) {
                std::memcpy(out, row + column, 4); // a fixed size becomes one 32-bit move
            } else {
                CopyPixel(row + column, source.channels, out, target.channels);
            }
            out += target.channels;
        }
    }
}

// Where the centre of target index i falls between two source indices, and how far towards the
// second one it lies, in 1/256 steps: integer weights keep the inner loop free of float conversions.
constexpr int kWeightOne = 256;

struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0; // 0 .. kWeightOne
};

std::vector<Tap> BilinearTaps(int from, int to) {
    std::vector<Tap> taps(static_cast<size_t>(to));
    const double ratio = static_cast<double>(from) / static_cast<double>(to);
    for (int i = 0; i < to; ++i) {
        const double centre = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(from - 1));
        const int first = static_cast<int>(std::floor(centre));
        const auto weight = static_cast<int>(std::lround((centre - first) * kWeightOne));
        taps[static_cast<size_t>(i)] = {first, std::min(first + 1, from - 1), weight};
    }
    return taps;
}

// One target row: for each pixel, the four source pixels around its centre, weighted. The channel
// counts are template arguments so that the channel loops unroll.
template <int SourceChannels, int TargetChannels>
void BilinearRow(const uint8_t* bottom, const uint8_t* top, int rowWeight, std::span<const Tap> columns,
                 uint8_t* out) {
    constexpr int kHalf = kWeightOne * kWeightOne / 2; // rounds the final division to nearest
    constexpr int kShared = std::min(SourceChannels, TargetChannels);
    const int rowKeep = kWeightOne - rowWeight;
    for (const Tap& col : columns) {
        const ptrdiff_t first = ptrdiff_t{col.first} * SourceChannels;
        const ptrdiff_t second = ptrdiff_t{col.second} * SourceChannels;
        const uint8_t* b0 = bottom + first;
        const uint8_t* b1 = bottom + second;
        const uint8_t* t0 = top + first;
        const uint8_t* t1 = top + second;
        const int keep = kWeightOne - col.weight;
        for (int c = 0; c < kShared; ++c) {
            const int lower = b0[c] * keep + b1[c] * col.weight;
            const int upper = t0[c] * keep + t1[c] * col.weight;
            out[c] = static_cast<uint8_t>((lower * rowKeep + upper * rowWeight + kHalf) >> 16);
        }
        for (int c = kShared; c < TargetChannels; ++c) {
            out[c] = 255; // a source without alpha is opaque
        }
        out += TargetChannels;
    }
}

using BilinearRowFunction = void (*)(const uint8_t*, const uint8_t*, int, std::span<const Tap>, uint8_t*);

BilinearRowFunction PickBilinearRow(int sourceChannels, int targetChannels) {
    if (sourceChannels == 4) {
        return targetChannels == 4 ? &BilinearRow<4, 4> : &BilinearRow<4, 3>;
    }
    return targetChannels == 4 ? &BilinearRow<3, 4> : &BilinearRow<3, 3>;
}

void ScaleBilinear(const ConstPictureView& source, const PictureView& target) {
    const std::vector<Tap> columns = BilinearTaps(source.width, target.width);
    const std::vector<Tap> rows = BilinearTaps(source.height, target.height);
    const BilinearRowFunction scaleRow = PickBilinearRow(source.channels, target.channels);
    for (int y = 0; y < target.height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        scaleRow(source.Pixel(source.Index(0, row.first)), source.Pixel(source.Index(0, row.second)),
                 row.weight, columns, target.Pixel(target.Index(0, y)));
    }
}

} // namespace

void ScalePixels(const ConstPictureView& source, const PictureView& target, FilterMode filter) {
    assert(source.bytes.size() >= source.ByteCount());
    assert(target.bytes.size() >= target.ByteCount());
    assert(source.rowOrder == target.rowOrder); // the scale keeps rows in storage order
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
