// SIGTERM, SIGINT and SIGHUP ask the app to quit, the way closing its window does. The handler
// only notes the signal; the frame loop reads the note after every frame and ends the run, so the
// picture is stored on the main thread, never from inside a handler.
#pragma once

namespace quillory {

// Installs the handlers; before the window opens, so SDL keeps its own off these signals.
void CatchQuitSignals();
// Whether one of them has arrived since the handlers were installed.
bool QuitSignalled();

} // namespace quillory
