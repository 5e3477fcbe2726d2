// Draw items for tests and benchmarks of the drawers: an upright rectangle showing a whole
// texture, or a flat one of its tint, in engine coordinates (screen pixels, origin bottom-left).
#pragma once

#include <memory>

#include "engine/DrawList.h"

namespace quillory::samples {

inline DrawItem RectItem(RectF rect, std::shared_ptr<Texture> texture, Color tint = kWhite) {
    DrawItem item;
    item.texture = std::move(texture);
    item.tint = tint;
    const float right = rect.x + rect.width;
    const float top = rect.y + rect.height;
    item.vertices = {{{rect.x, rect.y}, {0, 0}},
                     {{rect.x, top}, {0, 1}},
                     {{right, top}, {1, 1}},
                     {{right, rect.y}, {1, 0}}};
    item.indices = {0, 1, 2, 0, 2, 3};
    return item;
}

} // namespace quillory::samples
