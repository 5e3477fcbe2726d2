// Draw lists for the drawer tests: rectangles of a texture or of a flat colour, in engine
// coordinates (screen pixels, origin bottom-left), and the frame the offscreen drawer makes of them.
#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "backend/sdl/OffscreenDrawer.h"
#include "tests/support/DrawItems.h"
#include "tests/support/PictureRows.h"

namespace quillory::backendtest {

using samples::RectItem;

inline DrawList ListOf(int width, int height, Color background, std::vector<DrawItem> items) {
    DrawList list;
    list.width = width;
    list.height = height;
    list.background = background;
    list.items = std::move(items);
    return list;
}

// Draws the list on a drawer of its size and reads the frame back.
inline pictures::Picture DrawAndRead(OffscreenDrawer& drawer, DrawList& list) {
    drawer.Draw(list);
    RenderTarget frame;
    EXPECT_TRUE(drawer.ReadFrame(frame)) << "no frame to read";
    return pictures::PictureOf(frame.View());
}

inline pictures::Picture DrawOnce(DrawList list) {
    OffscreenDrawer drawer(list.width, list.height);
    EXPECT_TRUE(drawer.Ready()) << drawer.Error();
    return DrawAndRead(drawer, list);
}

} // namespace quillory::backendtest
