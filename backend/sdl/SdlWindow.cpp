#include "backend/sdl/SdlWindow.h"

#include <SDL.h>
#include <algorithm>

namespace quillory {

namespace {

// Fastest frame rate even when vsync is missing or does not block (some virtual displays).
constexpr double kMinFrameSeconds = 1.0 / 60.0;
// The longest step of game time one frame may take, so a stall does not jump routines ahead.
constexpr double kMaxFrameSeconds = 0.1;

} // namespace

SdlWindow::SdlWindow(int width, int height, const std::string& title) : height_(height) {
    // One pointer path: touches arrive as mouse events, mouse events never as touches.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    videoStarted_ = true;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_SHOWN);
    if (window_ == nullptr || !CreateRenderer()) {
        error_ = SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, width, height, FrameTarget::WindowTexture);
    if (!drawer_->Ready()) {
        error_ = SDL_GetError();
    }
    lastFrameCounter_ = SDL_GetPerformanceCounter();
}

bool SdlWindow::CreateRenderer() {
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

Vec2 SdlWindow::FromWindow(int x, int y) const {
    // The pointer is somewhere in pixel (x, y); its centre, measured from the bottom-left corner.
    return {static_cast<float>(x) + 0.5f, static_cast<float>(height_ - y) - 0.5f};
}

Vec2 SdlWindow::FromFinger(float x, float y) const {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {x * static_cast<float>(width), (1.0f - y) * static_cast<float>(height)};
}

void SdlWindow::Handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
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
