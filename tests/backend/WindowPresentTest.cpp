// What a window shows after Present, on SDL's dummy video driver with the software renderer: the
// drawer sends only the rows it drew again, so the window's surface must still hold the whole
// frame after a stroke, and an uncovered window gets every row again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <random>

#include "backend/sdl/SdlFrameDrawer.h"
#include "tests/audio/ScopedEnvironment.h"
#include "tests/backend/DrawTestKit.h"
#include "tests/support/DrawItems.h"

namespace quillory {
namespace {

constexpr int kWidth = 48;
constexpr int kHeight = 36;

// The window's surface as engine rows (row 0 at the bottom), RGBA, opaque.
std::vector<uint8_t> Shown(SDL_Window* window) {
    // The surface may pad its rows, so its own pitch is passed for reading, while the copy is
    // packed at 48 * 4 = 192 bytes a row. SDL puts the top row first and EngineRows turns the
    // picture over.
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    std::vector<uint8_t> top(size_t{kWidth} * kHeight * 4);
    SDL_ConvertPixels(kWidth, kHeight, screen->format->format, screen->pixels, screen->pitch,
                      SDL_PIXELFORMAT_RGBA32, top.data(), kWidth * 4);
    return backendtest::EngineRows(top, kWidth, kHeight);
}

class WindowPresent : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps SDL from backing the window's surface with an accelerated renderer. It has to be
        // set before the surface is first asked for.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no dummy video: " << SDL_GetError();
        }
        window = SDL_CreateWindow("present", 0, 0, kWidth, kHeight, 0);
        renderer = window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
        if (renderer == nullptr) {
            GTEST_SKIP() << "no software window: " << SDL_GetError();
        }
        drawer = std::make_unique<SdlFrameDrawer>(renderer, kWidth, kHeight);
        canvas = std::make_shared<Texture>(12, 9);
        canvas->SetFilter(FilterMode::Point);
        canvas->Commit();
        list.width = kWidth;
        list.height = kHeight;
        // The 12x9 canvas fills 48x36 pixels, so one canvas row covers four window rows. The
        // translucent strip starts at y 24 and lies over canvas rows 6 to 8, so strokes there are
        // blended as well.
        list.items = {samples::RectItem({0, 0, kWidth, kHeight}, canvas),
                      samples::RectItem({0, 24, kWidth, 12}, nullptr, {0.1f, 0.5f, 0.9f, 0.5f})};
    }
    void TearDown() override {
        // Taken down in the reverse order of building: the drawer works on the renderer, and the
        // renderer on the window. This also runs after a skipped SetUp, hence the null checks.
        drawer.reset();
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Changes one canvas row and commits just that row. Row 2 is bytes 96 to 143 of the canvas.
    // The generator has a fixed seed, so the colours are the same in each run.
    void Paint(int row) {
        constexpr size_t kRowBytes = size_t{12} * 4;
        for (uint8_t& byte : canvas->Bytes().subspan(size_t(row) * kRowBytes, kRowBytes)) {
            byte = static_cast<uint8_t>(random());
        }
        canvas->CommitRows(row, row + 1);
    }
    std::vector<uint8_t> Drawn() {
        RenderTarget frame;
        EXPECT_TRUE(drawer->ReadFrame(frame));
        return frame.bytes;
    }

    // A member rather than a local of SetUp, so the driver is chosen before SDL starts and stays
    // chosen until TearDown is over.
    const testing::ScopedEnvironment dummy{"SDL_VIDEODRIVER", "dummy"};
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlFrameDrawer> drawer;
    std::shared_ptr<Texture> canvas;
    DrawList list;
    std::mt19937 random{5};
};

TEST_F(WindowPresent, TheWindowHoldsTheWholeFrameAfterEveryStroke) {
    for (int row = 0; row < 9; ++row) {
        drawer->Draw(list);
        drawer->Present();
        // Shown reads what the window received and Drawn what the drawer holds, so a row that was
        // redrawn but not sent makes them differ. The first round compares the untouched canvas,
        // reported as row -1.
        ASSERT_EQ(Shown(window), Drawn()) << "after painting row " << row - 1;
        Paint(row);
    }
}

TEST_F(WindowPresent, AnUncoveredWindowGetsEveryRowAgain) {
    drawer->Draw(list);
    drawer->Present();
    SDL_FillRect(SDL_GetWindowSurface(window), nullptr, 0); // another window covered it
    // Nothing in the list has changed, so this Present leaves the wiped surface as it is.
    // ShowAgain is what makes the next one send the rows.
    drawer->Present();
    EXPECT_NE(Shown(window), Drawn()) << "an unchanged frame is not sent again";
    drawer->ShowAgain();
    drawer->Present();
    EXPECT_EQ(Shown(window), Drawn());
}

} // namespace
} // namespace quillory
