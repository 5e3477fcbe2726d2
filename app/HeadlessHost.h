// Frames without a display: the headless session's offscreen drawer and fixed 1/60 s step.
#pragma once

#include "app/DesktopServices.h"
#include "app/FrameHost.h"
#include "backend/headless/HeadlessSession.h"

namespace quillory {

class HeadlessHost : public FrameHost {
public:
    HeadlessHost(Engine& engine, const DesktopServices& app, int width, int height)
        : session_(engine, width, height), app_(app) {}

    bool Ready() const { return session_.Ready(); }
    const std::string& Error() const { return session_.Error(); }

    FrameStatus RunFrame(const PointerState& pointer) override {
        session_.RunFrame(pointer);
        return app_.QuitRequested() ? FrameStatus::Ended : FrameStatus::Running;
    }
    FrameDrawer& Drawer() override { return session_.Drawer(); }

private:
    HeadlessSession session_;
    const DesktopServices& app_;
};

} // namespace quillory
