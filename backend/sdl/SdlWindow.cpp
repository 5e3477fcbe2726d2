#include "backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

namespace quillory {

namespace {

// Fastest frame rate even when vsync is missing or does not block (some virtual displays).
constexpr double kMinFrameSeconds = 1.0 / 60.0;
// The longest step of game time one frame may take, so a stall does not jump routines ahead.
constexpr double kMaxFrameSeconds = 0.1;

} // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title) : reported_(width, height) {
    // One pointer path: touches arrive as mouse events, mouse events never as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    videoStarted_ = true;
    // Resizable and at the display's full pixel density: the app lays out for any size and draws in
    // drawable pixels.
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr || !CreateRenderer()) {
        error_ = SDL_GetError();
        return;
    }
    MeasurePixels();
    drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, pixels_.drawableWidth, pixels_.drawableHeight);
    if (!drawer_->Ready()) {
        error_ = SDL_GetError();
    }
    lastFrameCounter_ = SDL_GetPerformanceCounter();
}

bool SdlWindow::CreateRenderer() {
    // A software renderer copies to the window's own surface, which SDL would otherwise put behind
    // a GL texture sent whole every frame; the drawer sends only the rows that changed.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer_ = SDL_CreateRenderer(
        window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (renderer_ == nullptr) {
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    }
    if (renderer_ == nullptr) {
        return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        rendererName_ = info.name;
    }
    return true;
}

SdlWindow::~SdlWindow() {
    drawer_.reset();
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindow::MeasurePixels() {
    SDL_GetWindowSize(window_, &pixels_.windowWidth, &pixels_.windowHeight);
    const int measured =
        SDL_GetRendererOutputSize(renderer_, &pixels_.drawableWidth, &pixels_.drawableHeight);
    if (measured != 0) {
        pixels_.drawableWidth = pixels_.windowWidth;
        pixels_.drawableHeight = pixels_.windowHeight;
    }
}

std::optional<std::pair<int, int>> SdlWindow::TakeNewSize() {
    if (renderer_ == nullptr || drawer_ == nullptr) {
        return std::nullopt;
    }
    if (sizeChanged_) {
        sizeChanged_ = false;
        MeasurePixels();
    }
    if (drawer_->Width() != pixels_.drawableWidth || drawer_->Height() != pixels_.drawableHeight) {
        // The frame texture has the drawable's size, so it is made again.
        drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, pixels_.drawableWidth, pixels_.drawableHeight);
    }
    const std::pair<int, int> size{pixels_.drawableWidth, pixels_.drawableHeight};
    if (size == reported_) {
        return std::nullopt;
    }
    reported_ = size;
    return size;
}

void SdlWindow::SetSize(int width, int height) {
    // Asked in drawable pixels; the window's size is in points.
    const float sx =
        static_cast<float>(pixels_.windowWidth) / static_cast<float>(std::max(1, pixels_.drawableWidth));
    const float sy =
        static_cast<float>(pixels_.windowHeight) / static_cast<float>(std::max(1, pixels_.drawableHeight));
    SDL_SetWindowSize(window_, static_cast<int>(std::lround(static_cast<float>(width) * sx)),
                      static_cast<int>(std::lround(static_cast<float>(height) * sy)));
    sizeChanged_ = true;
}

Vec2 SdlWindow::FromWindow(int x, int y) const {
    // The pointer is somewhere in point (x, y); its centre in drawable pixels from the bottom left.
    return pixels_.ToDrawable(x, y);
}

Vec2 SdlWindow::FromFinger(float x, float y) const {
    // In drawable pixels, as the mouse is: on a dense display (a tablet's browser) a finger and the
    // pointer it drives must land on the same pixel.
    return {x * static_cast<float>(pixels_.drawableWidth),
            (1.0f - y) * static_cast<float>(pixels_.drawableHeight)};
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        closeRequested_ = true;
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        hidden_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pointer_.ButtonDown(FromWindow(event.button.x, event.button.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT) {
            pointer_.ButtonUp(FromWindow(event.button.x, event.button.y));
        }
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED && drawer_ != nullptr) {
            drawer_->ShowAgain();
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            sizeChanged_ = true; // a resize, a rotation or a move to a display of another density
        }
        // Not SDL_WINDOWEVENT_HIDDEN: SDL sends it when it remakes the window for a renderer.
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            hidden_ = true;
        }
        break;
    case SDL_MOUSEMOTION:
        pointer_.MovedTo(FromWindow(event.motion.x, event.motion.y));
        break;
    // SDL repeats the first finger as mouse events, which drive the primary pointer; the fingers
    // themselves are the touches.
    case SDL_FINGERDOWN:
        touches_.FingerDown(event.tfinger.fingerId, FromFinger(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERMOTION:
        touches_.FingerMoved(event.tfinger.fingerId, FromFinger(event.tfinger.x, event.tfinger.y));
        break;
    case SDL_FINGERUP:
        touches_.FingerUp(event.tfinger.fingerId, FromFinger(event.tfinger.x, event.tfinger.y));
        break;
    default:
        break;
    }
}

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Handle(event);
    }
    return !closeRequested_;
}

bool SdlWindow::TakeHidden() {
    const bool hidden = hidden_;
    hidden_ = false;
    return hidden;
}

double SdlWindow::PaceFrame() {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    auto elapsed = [&] {
        return static_cast<double>(SDL_GetPerformanceCounter() - lastFrameCounter_) / frequency;
    };
    const double remaining = kMinFrameSeconds - elapsed();
    if (remaining > 0.001) {
        SDL_Delay(static_cast<Uint32>(remaining * 1000.0));
    }
    const double seconds = elapsed();
    lastFrameCounter_ = SDL_GetPerformanceCounter();
    return std::min(seconds, kMaxFrameSeconds);
}

} // namespace quillory
