#include "app/StderrLog.h"

#include <cstdio>
#include <string>

namespace quillory {

namespace {

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "Info";
    case LogLevel::Warning:
        return "Warning";
    case LogLevel::Error:
        return "Error";
    }
    return "Log";
}

} // namespace

void StderrLog::Write(LogLevel level, std::string_view message) {
    // A message with line breaks still takes one line, so the log can be read line by line.
    std::string line(message);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    std::fprintf(stderr, "%s: %s\n", Prefix(level), line.c_str());
}

} // namespace quillory
