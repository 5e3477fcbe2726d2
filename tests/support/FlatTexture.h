// A committed texture of one colour, for scenes, stand-in assets and benchmarks that need a
// picture but not what is in it.
#pragma once

#include <memory>

#include "platform/Graphics.h"

namespace quillory::samples {

inline std::shared_ptr<Texture> FlatTexture(int width, int height, Color color,
                                            PixelFormat format = PixelFormat::Rgba8) {
    auto texture = std::make_shared<Texture>(width, height, format);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->SetPixel(x, y, color);
        }
    }
    texture->Commit();
    return texture;
}

} // namespace quillory::samples
