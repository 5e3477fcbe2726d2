// Draw lists for the drawer tests: rectangles of a texture or of a flat colour, in engine
// coordinates (screen pixels, origin bottom-left), and the frame the offscreen drawer makes of them.
#pragma once

#include <gtest/gtest.h>
#include <memory>
#include <span>
#include <vector>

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

// SDL's opaque frame bytes (RGBA, top row first) as the engine's rows, bottom row first.
inline std::vector<uint8_t> EngineRows(std::span<const uint8_t> topFirst, int width, int height) {
    const auto rowBytes = static_cast<ptrdiff_t>(width) * 4;
    std::vector<uint8_t> rows(topFirst.size());
    for (ptrdiff_t row = 0; row < height; ++row) {
        std::copy_n(topFirst.begin() + (height - 1 - row) * rowBytes, rowBytes,
                    rows.begin() + row * rowBytes);
    }
    for (size_t i = 3; i < rows.size(); i += 4) {
        rows[i] = 255;
    }
    return rows;
}

inline pictures::Picture DrawOnce(DrawList list) {
    OffscreenDrawer drawer(list.width, list.height);
    EXPECT_TRUE(drawer.Ready()) << drawer.Error();
    return DrawAndRead(drawer, list);
}

} // namespace quillory::backendtest
