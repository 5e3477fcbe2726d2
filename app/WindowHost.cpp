#include "app/WindowHost.h"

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
    const PointerState live = window_.SamplePointer();
    const double seconds = window_.PaceFrame();
    engine_.RunFrame(scripted != nullptr ? *scripted : live, seconds, window_.Drawer());
    return app_.QuitRequested() ? FrameStatus::Ended : FrameStatus::Running;
}

} // namespace quillory
