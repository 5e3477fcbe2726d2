#include "app/WindowHost.h"

#include "app/QuitSignals.h"

namespace quillory {

FrameStatus WindowHost::RunFrame(const PointerState& pointer) {
    return Run(&pointer);
}

FrameStatus WindowHost::RunLiveFrame() {
    return Run(nullptr);
}

FrameStatus WindowHost::Run(const PointerState* scripted) {
    if (!window_.PumpEvents()) {
        return FrameStatus::Ended;
    }
    if (window_.TakeHidden()) {
        engine_.Notify(AppNotice::Hidden);
    }
    const PointerState live = window_.SamplePointer();
    const double seconds = window_.PaceFrame();
    engine_.RunFrame(scripted != nullptr ? *scripted : live, seconds, window_.Drawer());
    return app_.QuitRequested() || QuitSignalled() ? FrameStatus::Ended : FrameStatus::Running;
}

} // namespace quillory
