// Reads a session script: one command per line, blank lines and lines starting with # ignored.
// Every line is checked against the command table up front, so a mistake anywhere stops the
// script before its first frame and is reported with its line number. The script is read line by
// line and only the commands are kept, so a file of any size holds one line in memory at a time;
// a line longer than kMaxLineLength is a mistake at that line.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace quillory {

inline constexpr size_t kMaxLineLength = 4096; // characters, the line's end ("\n" or "\r\n") left out

struct ScriptLine {
    int number = 0; // 1-based line in the file
    const ScriptCommand* command = nullptr;
    std::vector<ScriptArg> args;
};

struct ScriptProblem {
    int line = 0;
    std::string message;
};

struct ParsedScript {
    std::vector<ScriptLine> lines;
    std::optional<ScriptProblem> problem; // the first bad line; lines is empty then
};

// Reads to the end of the input, to the first mistake or to a read error; the caller tells a read
// error by the stream's bad().
ParsedScript ParseScript(std::istream& input, std::span<const ScriptCommand> commands);
// The same over a script in memory (the built-in demo).
ParsedScript ParseScript(std::string_view text, std::span<const ScriptCommand> commands);

// "press X Y": how a command is written, for messages.
std::string UsageOf(const ScriptCommand& command);

} // namespace quillory
