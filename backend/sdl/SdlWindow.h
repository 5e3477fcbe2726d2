// A resizable desktop window with its renderer, frame drawer and mouse input, at the display's
// full pixel density: sizes are drawable pixels. The mouse (and touch, which SDL turns into mouse
// events) is the primary pointer, in drawable pixels with the origin at the bottom left. Frames
// are paced by vsync and never run faster than about 60 Hz.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "backend/sdl/PointerSampler.h"
#include "backend/sdl/SdlFrameDrawer.h"
#include "backend/sdl/TouchSampler.h"
#include "backend/sdl/WindowPixels.h"

struct SDL_Window;
union SDL_Event;

namespace quillory {

class SdlWindow {
public:
    SdlWindow(int width, int height, const std::string& title);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    SdlWindow(SdlWindow&&) = delete;
    SdlWindow& operator=(SdlWindow&&) = delete;

    // False when no window could be opened (no display); Error() then says why.
    bool Ready() const { return drawer_ != nullptr && drawer_->Ready(); }
    const std::string& Error() const { return error_; }
    bool HasVsync() const { return vsync_; }
    // The renderer SDL chose, e.g. "opengl" or "software".
    const std::string& RendererName() const { return rendererName_; }

    // Handles the pending events; false once the user (or the system) asked to close the window.
    bool PumpEvents();
    // Whether the window went out of sight (minimised, the app sent to the background) since the
    // last call.
    bool TakeHidden();
    PointerState SamplePointer() { return pointer_.Sample(); }
    std::vector<TouchPoint> SampleTouches() { return touches_.Sample(); }
    SdlFrameDrawer& Drawer() { return *drawer_; }

    // The drawable's size once it differs from the last one reported (at first, the size asked
    // for: a high-DPI display gives more pixels); the frame drawer is made again for it.
    std::optional<std::pair<int, int>> TakeNewSize();
    // Asks for a drawable of width x height pixels; TakeNewSize reports it.
    void SetSize(int width, int height);

    // Waits out the rest of a ~60 Hz frame and returns the seconds since the previous call.
    double PaceFrame();

private:
    void Handle(const SDL_Event& event);
    Vec2 FromWindow(int x, int y) const;
    // A finger's position (SDL gives it as a part of the window's width and height).
    Vec2 FromFinger(float x, float y) const;
    bool CreateRenderer();
    void MeasurePixels();

    WindowPixels pixels_;
    bool sizeChanged_ = false;
    std::pair<int, int> reported_; // the size the app last heard of: at first, the one it asked for
    bool videoStarted_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlFrameDrawer> drawer_;
    PointerSampler pointer_;
    TouchSampler touches_;
    bool vsync_ = false;
    bool closeRequested_ = false;
    bool hidden_ = false;
    uint64_t lastFrameCounter_ = 0;
    std::string rendererName_;
    std::string error_;
};

} // namespace quillory
