#include "app/WindowHost.h"

#include "app/QuitSignals.h"

namespace quillory {

FrameStatus WindowHost::RunFrame(const PointerState& pointer) {
    return Run(&pointer);
}

FrameStatus WindowHost::RunLiveFrame() {
    return Run(nullptr);
}

bool WindowHost::Resize(int width, int height) {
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

FrameStatus WindowHost::Run(const PointerState* scripted) {
    if (!window_.PumpEvents()) {
        return FrameStatus::Ended;
    }
    FollowSize();
    if (window_.TakeHidden()) {
        engine_.Notify(AppNotice::Hidden);
    }
    const PointerState live = window_.SamplePointer();
    const double seconds = window_.PaceFrame();
    engine_.RunFrame(scripted != nullptr ? *scripted : live, seconds, window_.Drawer());
    return app_.QuitRequested() || QuitSignalled() ? FrameStatus::Ended : FrameStatus::Running;
}

} // namespace quillory
