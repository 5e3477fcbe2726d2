#include "backend/web/ConsoleLog.h"

#include <emscripten.h>
#include <string>

namespace quillory {

namespace {

// JavaScript, kept as written (clang-format would take it for C++).
// clang-format off
EM_JS(void, ToConsole, (int level, const char* text), {
    const line = "quillory: " + UTF8ToString(text);
    if (level === 2) console.error(line);
    else if (level === 1) console.warn(line);
    else console.log(line);
});
// clang-format on

} // namespace

void ConsoleLog::Write(LogLevel level, std::string_view message) {
    const int rank = level == LogLevel::Error ? 2 : level == LogLevel::Warning ? 1 : 0;
    ToConsole(rank, std::string(message).c_str());
}

} // namespace quillory
