// Runs captures through the engine with real frames: the offscreen drawer draws each frame, so a
// capture reads real pixels; the device services are recording ones, the JPEG encoder is the real
// one. The default scene is a small board (canvas = screen) with a screenshot button and a flat
// magenta watermark; a test may build a scene of its own instead.
#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/headless/HeadlessSession.h"
#include "backend/services/TurboJpegEncoder.h"
#include "backend/services/ZstdCompressor.h"
#include "board/ColoringBookManager.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "shell/ParentsGateOpener.h"
#include "tests/capture/RecordingPlugins.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory::testing {

// Keeps every line with its level written in front, "warning: " or "error: ".
class LevelLog : public Log {
public:
    void Write(LogLevel level, std::string_view message) override {
        const char* prefix = level == LogLevel::Error     ? "error: "
                             : level == LogLevel::Warning ? "warning: "
                                                          : "";
        lines.push_back(prefix + std::string(message));
    }
    bool Has(std::string_view line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    std::vector<std::string> lines;
};

// A component that only gives routines an object to run on.
class RoutineHost : public Component {};

struct CaptureOptions {
    PlatformKind platform = PlatformKind::Desktop;
    int width = 96; // the screen, and on the default board the canvas too
    int height = 64;
    std::function<void(SceneControl&)> scene; // empty: the default board scene

    static CaptureOptions On(PlatformKind kind) {
        CaptureOptions options;
        options.platform = kind;
        return options;
    }
    static CaptureOptions Sized(int w, int h) {
        CaptureOptions options;
        options.width = w;
        options.height = h;
        return options;
    }
};

inline constexpr Color kWatermarkColor{0.8f, 0.1f, 0.6f, 1.0f};
// Screen pixels, bottom-left origin, on JPEG's 16-pixel blocks, so a block holds one flat colour.
inline constexpr RectF kWatermarkRect{64.0f, 0.0f, 32.0f, 16.0f};
inline constexpr RectF kButtonRect{0.0f, 48.0f, 16.0f, 16.0f};

class CaptureHarness {
public:
    explicit CaptureHarness(CaptureOptions options = {});
    ~CaptureHarness();
    CaptureHarness(const CaptureHarness&) = delete;
    CaptureHarness& operator=(const CaptureHarness&) = delete;
    CaptureHarness(CaptureHarness&&) = delete;
    CaptureHarness& operator=(CaptureHarness&&) = delete;

    ColoringBookManager& Board() { return *board_; }
    SceneObject& Watermark() { return *watermark_; }
    RoutineHost& Host() { return *host_; }
    Engine& GetEngine() { return engine_; }

    // Press and release on the screenshot button; the click, and so frame F, is the release frame.
    void ClickScreenshot();
    // Taps the right answer of the open parents' check, or its close button; false when none is open.
    bool PassGate() { return TapGate(true); }
    bool CloseGate() { return TapGate(false); }
    // A stroke on the board with the pointer, from press to release.
    void Drag(Vec2 from, Vec2 to, int steps);
    void Idle(int frames = 1) { session_.Wait(frames); }
    void IdleSeconds(double seconds) {
        Idle(static_cast<int>(std::lround(seconds / HeadlessSession::kStepSeconds)));
    }
    RenderTarget LastFrame();
    // The only file written so far; fails the test when there is not exactly one.
    std::vector<uint8_t> OnlyFile() const;

    CallLines lines;
    LevelLog log;
    RecordingAudio audio;
    StoredPreferences stored;
    PreferenceCache preferences;
    FixedCalendar calendar;
    TestApp app;
    RecordingPermissions permissions{lines};
    RecordingGallery gallery{lines};
    RecordingShareSheet share{lines};
    RecordingFiles files{lines};
    TurboJpegEncoder jpeg;
    ZstdCompressor compressor;
    ParentsGateOpener parents;

private:
    void BuildBoardScene(SceneControl& scenes);
    bool TapGate(bool rightAnswer);

    CaptureOptions options_;
    Engine engine_;
    HeadlessSession session_;
    ColoringBookManager* board_ = nullptr;
    SceneObject* watermark_ = nullptr;
    RoutineHost* host_ = nullptr;
};

} // namespace quillory::testing
