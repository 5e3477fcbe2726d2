#include "app/WindowHost.h"

namespace quillory {

FrameStatus WindowHost::RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) {
    return Run(&pointer, touches);
}

FrameStatus WindowHost::RunLiveFrame() {
    return Run(nullptr, {});
}

FrameStatus WindowHost::Run(const PointerState* scripted, std::span<const TouchPoint> scriptedTouches) {
    if (!window_.PumpEvents()) {
        return FrameStatus::Ended;
    }
    const PointerState live = window_.SamplePointer();
    const std::vector<TouchPoint> liveTouches = window_.SampleTouches();
    const double seconds = window_.PaceFrame();
    engine_.RunFrame(scripted != nullptr ? *scripted : live,
                     scripted != nullptr ? scriptedTouches : std::span<const TouchPoint>(liveTouches),
                     seconds, window_.Drawer());
    return app_.QuitRequested() ? FrameStatus::Ended : FrameStatus::Running;
}

} // namespace quillory
