// Draw lists for the drawer tests: rectangles of a texture or of a flat colour, in engine
// coordinates (screen pixels, origin bottom-left), and the frame the offscreen drawer makes of them.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "backend/sdl/OffscreenDrawer.h"
#include "tests/backend/PictureText.h"

namespace quillory::backendtest {

// A rectangle showing the whole texture (or a flat rectangle of tint when texture is nullptr).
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

inline DrawList ListOf(int width, int height, Color background, std::vector<DrawItem> items) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.background = background;
    list.items = std::move(items);
    return list;
}

// Draws the list on a drawer of its size and reads the frame back.
inline Picture DrawAndRead(OffscreenDrawer& drawer, DrawList& list) {
    drawer.Draw(list);
    RenderTarget frame;
    EXPECT_TRUE(drawer.ReadFrame(frame)) << "no frame to read";
    return PictureOf(frame);
}

inline Picture DrawOnce(DrawList list) {
    OffscreenDrawer drawer(list.width, list.height);
    EXPECT_TRUE(drawer.Ready()) << drawer.Error();
    return DrawAndRead(drawer, list);
}

} // namespace quillory::backendtest
