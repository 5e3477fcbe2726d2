/*
 * Runs one window frame at a time, with scripted and live input sharing the same path through Run.
 * Window events are pumped first, since the size change and the hidden notice are taken from the
 * window afterwards, and the engine then draws with the settled size. Quitting is looked at last.
 */
#include "app/WindowHost.h"

#include "app/QuitSignals.h"

namespace quillory {

FrameStatus WindowHost::RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) {
    return Run(&pointer, touches);
}

FrameStatus WindowHost::RunLiveFrame() {
    // The null pointer selects live input; the empty touch list is then ignored.
    return Run(nullptr, {});
}

bool WindowHost::Resize(int width, int height) {
    // Only the window changes here; the engine and the app follow in the next frame, through
    // FollowSize.
    window_.SetSize(width, height);
    return true;
}

// The next frame runs at the window's new size, and the scenes lay themselves out for it.
void WindowHost::FollowSize() {
    if (const auto size = window_.TakeNewSize()) {
        engine_.Resize(size->first, size->second);
        app_.SetScreenSize(size->first, size->second);
    }
}

FrameStatus WindowHost::Run(const PointerState* scripted, std::span<const TouchPoint> scriptedTouches) {
    if (!window_.PumpEvents()) {
        // Returns without running or pacing a frame.
        return FrameStatus::Ended;
    }
    FollowSize();
    if (window_.TakeHidden()) {
        engine_.Notify(AppNotice::Hidden);
    }
    const PointerState live = window_.SamplePointer();
    const std::vector<TouchPoint> liveTouches = window_.SampleTouches();
    const double seconds = window_.PaceFrame();
    engine_.RunFrame(scripted != nullptr ? *scripted : live,
                     scripted != nullptr ? scriptedTouches : std::span<const TouchPoint>(liveTouches),
                     seconds, window_.Drawer());
    return app_.QuitRequested() || QuitSignalled() ? FrameStatus::Ended : FrameStatus::Running;
}

} // namespace quillory
