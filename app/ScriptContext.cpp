/*
 * Runs frames one at a time with the scripted input, and turns positions over against the screen
 * height of the moment, so a resize changes where later positions land.
 */
#include "app/ScriptContext.h"

#include <iostream>

namespace quillory {

CommandResult ScriptContext::RunFrames(int count) {
    // A count of 0, as in "wait 0", runs no frame and still returns Ok.
    for (int i = 0; i < count; ++i) {
        if (host.RunFrame(pointer.Next(), touches.Sample()) == FrameStatus::Ended) {
            return {CommandResult::Kind::Finished, {}};
        }
    }
    return CommandResult::Ok();
}

int ScriptContext::ScreenHeight() const {
    // The screen the app lays out for now: a window resized from outside changes it too.
    const AppServices* app = Platform().app;
    return app != nullptr ? app->ScreenHeight() : screenHeight;
}

Vec2 ScriptContext::FromScript(double x, double y) const {
    return {static_cast<float>(x), static_cast<float>(static_cast<double>(ScreenHeight()) - y)};
}

RectF ScriptContext::ToScript(RectF screen) const {
    // The script's y is the top edge, hence the added height: on a screen 600 high, y 100 with
    // height 50 becomes 450.
    return {screen.x, static_cast<float>(ScreenHeight()) - (screen.y + screen.height), screen.width,
            screen.height};
}

void ScriptContext::Print(std::string_view line) const {
    std::ostream& out = printed != nullptr ? *printed : std::cout;
    out << line << '\n' << std::flush;
}

std::string ScriptContext::OutputPath(const std::string& file) const {
    // front() needs a character to read; the parser refuses a line whose FILE is empty.
    if (outputFolder.empty() || file.front() == '/') {
        return file;
    }
    return outputFolder + "/" + file;
}

} // namespace quillory
