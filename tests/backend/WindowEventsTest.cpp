// The window's events that end or hide the app, on SDL's dummy video driver: each is pushed as the
// system would send it, and the window must tell the frame loop once.
#include <SDL.h>
#include <gtest/gtest.h>

#include "backend/sdl/SdlWindow.h"
#include "tests/audio/ScopedEnvironment.h"
#include "tests/backend/DrawTestKit.h"

namespace quillory {
namespace {

struct WindowEventCase {
    const char* name;
    SDL_EventType type;
    SDL_WindowEventID windowEvent; // for SDL_WINDOWEVENT
    bool hides;
    bool closes;
};

void PrintTo(const WindowEventCase& c, std::ostream* out) {
    *out << c.name;
}

class WindowEvents : public ::testing::TestWithParam<WindowEventCase> {};

TEST_P(WindowEvents, HideOrCloseTheAppOnce) {
    const testing::ScopedEnvironment dummy("SDL_VIDEODRIVER", "dummy");
    SdlWindow window(64, 48, "events");
    if (!window.Ready()) {
        GTEST_SKIP() << "no dummy window: " << window.Error();
    }
    ASSERT_TRUE(window.PumpEvents());
    ASSERT_FALSE(window.TakeHidden()) << "a fresh window is in sight";

    SDL_Event event{};
    event.type = GetParam().type;
    event.window.event = static_cast<Uint8>(GetParam().windowEvent);
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_EQ(window.PumpEvents(), !GetParam().closes);
    EXPECT_EQ(window.TakeHidden(), GetParam().hides);
    EXPECT_FALSE(window.TakeHidden()) << "told once";
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowEvents,
    ::testing::Values(WindowEventCase{"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, true, false},
                      WindowEventCase{"hidden_while_the_window_is_remade", SDL_WINDOWEVENT,
                                      SDL_WINDOWEVENT_HIDDEN, false, false},
                      WindowEventCase{"exposed", SDL_WINDOWEVENT, SDL_WINDOWEVENT_EXPOSED, false, false},
                      WindowEventCase{"will_enter_background", SDL_APP_WILLENTERBACKGROUND,
                                      SDL_WINDOWEVENT_NONE, true, false},
                      WindowEventCase{"did_enter_background", SDL_APP_DIDENTERBACKGROUND,
                                      SDL_WINDOWEVENT_NONE, true, false},
                      WindowEventCase{"terminating", SDL_APP_TERMINATING, SDL_WINDOWEVENT_NONE, false, true},
                      WindowEventCase{"quit", SDL_QUIT, SDL_WINDOWEVENT_NONE, false, true}),
    [](const ::testing::TestParamInfo<WindowEventCase>& p) { return std::string(p.param.name); });

// The system's window of that title: what a window manager or a rotation resizes.
SDL_Window* SystemWindow(const char* title) {
    for (Uint32 id = 1; id < 1000; ++id) {
        if (SDL_Window* window = SDL_GetWindowFromID(id);
            window != nullptr && SDL_GetWindowTitle(window) == std::string(title)) {
            return window;
        }
    }
    return nullptr;
}

// Resized from outside after a capture, which leaves the frame texture bound as the target: the
// window must measure itself, not the texture, or the app goes on at its old size.
TEST(WindowSize, AResizeFromOutsideIsTakenAfterACapture) {
    const testing::ScopedEnvironment dummy("SDL_VIDEODRIVER", "dummy");
    SdlWindow window(64, 48, "outside");
    if (!window.Ready()) {
        GTEST_SKIP() << "no dummy window: " << window.Error();
    }
    ASSERT_TRUE(window.PumpEvents());
    (void)window.TakeNewSize();
    DrawList frame = backendtest::ListOf(64, 48, {0.2f, 0.4f, 0.6f, 1.0f}, {});
    window.Drawer().Draw(frame);
    RenderTarget captured;
    ASSERT_TRUE(window.Drawer().ReadFrame(captured));

    SDL_Window* system = SystemWindow("outside");
    ASSERT_NE(system, nullptr);
    SDL_SetWindowSize(system, 40, 70);
    ASSERT_TRUE(window.PumpEvents());
    const auto size = window.TakeNewSize();
    ASSERT_TRUE(size.has_value()) << "the new size was not reported";
    EXPECT_EQ(size->first, 40);
    EXPECT_EQ(size->second, 70);
    EXPECT_EQ(window.Drawer().Width(), 40) << "the frame is drawn at the new size";
}

} // namespace
} // namespace quillory
