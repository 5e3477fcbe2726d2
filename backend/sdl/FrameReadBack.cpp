#include "backend/sdl/FrameReadBack.h"

#include <cstddef>

#include "platform/Toolchain.h"

namespace quillory {

namespace {

// An XRGB8888 pixel (0xXXRRGGBB, stored B G R X) as RGBA bytes, opaque.
constexpr uint32_t Rgba(uint32_t xrgb) {
    return 0xFF000000U | ((xrgb & 0xFFU) << 16) | (xrgb & 0xFF00U) | ((xrgb >> 16) & 0xFFU);
}

// Separate rows, so the loop runs in wide registers; built for AVX2 too and picked at load time,
// which halves the pass where the CPU has it (the baseline's shifts and masks are its cost).
QUILLORY_ALSO_FOR_AVX2 void ConvertRow(const uint32_t* __restrict from, uint32_t* __restrict to,
                                       size_t width) {
    for (size_t x = 0; x < width; ++x) {
        to[x] = Rgba(from[x]);
    }
}

} // namespace

void ReadXrgbFrame(const void* pixels, int pitch, int width, int height, RenderTarget& target) {
    const auto columns = static_cast<size_t>(width);
    target.width = width;
    target.height = height;
    target.bytes.resize(columns * static_cast<size_t>(height) * 4);
    const auto* source = static_cast<const uint8_t*>(pixels);
    auto* rows = reinterpret_cast<uint32_t*>(target.bytes.data());
    for (int row = 0; row < height; ++row) {
        const auto* from = reinterpret_cast<const uint32_t*>(source + static_cast<ptrdiff_t>(row) * pitch);
        ConvertRow(from, rows + static_cast<size_t>(height - 1 - row) * columns, columns);
    }
}

} // namespace quillory
