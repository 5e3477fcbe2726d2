// What a script command works with: the engine, the frames it runs and the pointer it moves.
// Script coordinates are window pixels from the top-left corner; the engine's start at the
// bottom left, so every position is turned over on the way in.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/FrameHost.h"
#include "app/ScriptCommand.h"
#include "backend/headless/HeadlessAudio.h"
#include "backend/headless/ScriptedPointer.h"
#include "backend/sdl/TouchSampler.h"
#include "engine/Engine.h"

namespace quillory {

struct ScriptContext {
    Engine& engine;
    FrameHost& host;
    int screenHeight = 0;     // pixels, to turn script positions over when the app has no screen size
    std::string outputFolder; // relative FILE paths start here; empty: the current folder
    ScriptedPointer pointer{};
    TouchSampler touches{};          // the fingers of the two-finger gestures
    HeadlessAudio* heard = nullptr;  // the in-memory sound output of a headless run; none in a window
    std::ostream* printed = nullptr; // where `locate` prints its lines; none: standard output

    // Runs frames with the pointer's and the fingers' samples; Finished as soon as the session ends.
    CommandResult RunFrames(int count);
    // A script position (origin top-left) in screen pixels with the origin bottom-left.
    Vec2 FromScript(double x, double y) const;
    std::string OutputPath(const std::string& file) const;
    // A rectangle in screen pixels (origin bottom-left) as the script sees it: origin top-left.
    RectF ToScript(RectF screen) const;
    void Print(std::string_view line) const;
    int ScreenHeight() const;
    const Services& Platform() const { return engine.GetServices(); }
};

} // namespace quillory
