// Frames without a display: the headless session's offscreen drawer and fixed 1/60 s step, with
// the in-memory sound output mixed on by the same step after every frame.
#pragma once

#include "app/DesktopServices.h"
#include "app/FrameHost.h"
#include "app/QuitSignals.h"
#include "backend/headless/HeadlessAudio.h"
#include "backend/headless/HeadlessSession.h"

namespace quillory {

class HeadlessHost : public FrameHost {
public:
    // audio may be nullptr (nothing is mixed).
    HeadlessHost(Engine& engine, DesktopServices& app, HeadlessAudio* audio, int width, int height)
        : engine_(engine), session_(engine, width, height), app_(app), audio_(audio) {}

    bool Ready() const { return session_.Ready(); }
    const std::string& Error() const { return session_.Error(); }

    FrameStatus RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) override {
        session_.RunFrame(pointer, touches);
        if (audio_ != nullptr) {
            audio_->Advance(HeadlessSession::kStepSeconds);
        }
        return app_.QuitRequested() || QuitSignalled() ? FrameStatus::Ended : FrameStatus::Running;
    }
    FrameDrawer& Drawer() override { return session_.Drawer(); }
    bool Resize(int width, int height) override {
        if (!session_.Drawer().Resize(width, height)) {
            return false;
        }
        engine_.Resize(width, height);
        app_.SetScreenSize(width, height);
        return true;
    }

private:
    Engine& engine_;
    HeadlessSession session_;
    DesktopServices& app_;
    HeadlessAudio* audio_;
};

} // namespace quillory
