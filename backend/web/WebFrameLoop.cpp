#include "backend/web/WebFrameLoop.h"

#include <emscripten.h>
#include <utility>

namespace quillory::frameloop {

namespace {

// The first frame has no previous one: it counts as one frame at 60 Hz.
constexpr double kFirstFrameSeconds = 1.0 / 60.0;

struct Loop {
    std::function<void(double)> frame;
    double lastMilliseconds = 0.0;
};

Loop& TheLoop() {
    static Loop loop;
    return loop;
}

void OneFrame() {
    Loop& loop = TheLoop();
    const double now = emscripten_get_now();
    const double seconds =
        loop.lastMilliseconds > 0.0 ? (now - loop.lastMilliseconds) / 1000.0 : kFirstFrameSeconds;
    loop.lastMilliseconds = now;
    if (loop.frame) {
        loop.frame(seconds);
    }
}

} // namespace

void RunEveryAnimationFrame(std::function<void(double seconds)> frame) {
    const bool started = static_cast<bool>(TheLoop().frame);
    TheLoop().frame = std::move(frame);
    if (!started) {
        // fps 0: requestAnimationFrame; no simulated infinite loop, so the caller returns.
        emscripten_set_main_loop(OneFrame, 0, 0);
    }
}

} // namespace quillory::frameloop
