/*
 * Wraps the engine so that each call which runs a frame ends in the RunFrame that takes a pointer,
 * where the engine advances by kStepSeconds and draws into the session's own drawer. Press, MoveTo
 * and Release change the scripted pointer first, so the change is in the frame they run.
 */
#include "backend/headless/HeadlessSession.h"

namespace quillory {

HeadlessSession::HeadlessSession(Engine& engine, int width, int height)
    : engine_(engine), drawer_(width, height) {}

void HeadlessSession::RunFrame() {
    RunFrame(pointer_.Next());
}

// A pointer given here bypasses the scripted one, whose unreported press or release waits for the
// next RunFrame without arguments.
void HeadlessSession::RunFrame(const PointerState& pointer, std::span<const TouchPoint> touches) {
    engine_.RunFrame(pointer, touches, kStepSeconds, drawer_);
}

void HeadlessSession::Press(Vec2 position) {
    pointer_.Press(position);
    RunFrame();
}

void HeadlessSession::MoveTo(Vec2 position) {
    pointer_.MoveTo(position);
    RunFrame();
}

void HeadlessSession::Release() {
    pointer_.Release();
    RunFrame();
}

void HeadlessSession::Wait(int frames) {
    for (int i = 0; i < frames; ++i) {
        RunFrame();
    }
}

} // namespace quillory
