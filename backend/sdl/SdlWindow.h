// A fixed-size desktop window with its renderer, frame drawer and mouse input. The mouse (and
// touch, which SDL turns into mouse events) is the primary pointer, with y flipped so the origin
// is at the bottom left; the fingers are also sampled as touches, for gestures of two fingers.
// Frames are paced by vsync and never run faster than about 60 Hz.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "backend/sdl/PointerSampler.h"
#include "backend/sdl/SdlFrameDrawer.h"
#include "backend/sdl/TouchSampler.h"

struct SDL_Window;
union SDL_Event;

namespace quillory {

class SdlWindow {
public:
    SdlWindow(int width, int height, const std::string& title);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // False when no window could be opened (no display); Error() then says why.
    bool Ready() const { return drawer_ != nullptr && drawer_->Ready(); }
    const std::string& Error() const { return error_; }
    bool HasVsync() const { return vsync_; }
    // The renderer SDL chose, e.g. "opengl" or "software".
    const std::string& RendererName() const { return rendererName_; }

    // Handles the pending events; false once the user asked to close the window.
    bool PumpEvents();
    PointerState SamplePointer() { return pointer_.Sample(); }
    std::vector<TouchPoint> SampleTouches() { return touches_.Sample(); }
    SdlFrameDrawer& Drawer() { return *drawer_; }

    // Waits out the rest of a ~60 Hz frame and returns the seconds since the previous call.
    double PaceFrame();

private:
    void Handle(const SDL_Event& event);
    Vec2 FromWindow(int x, int y) const;
    // A finger's position (SDL gives it as a part of the window's width and height).
    Vec2 FromFinger(float x, float y) const;
    bool CreateRenderer();

    int height_;
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlFrameDrawer> drawer_;
    PointerSampler pointer_;
    TouchSampler touches_;
    bool vsync_ = false;
    bool closeRequested_ = false;
    uint64_t lastFrameCounter_ = 0;
    std::string rendererName_;
    std::string error_;
};

} // namespace quillory
