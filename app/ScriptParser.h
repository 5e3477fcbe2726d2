// Reads a session script: one command per line, blank lines and lines starting with # ignored.
// Every line is checked against the command table up front, so a mistake anywhere stops the
// script before its first frame and is reported with its line number.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptCommand.h"

namespace quillory {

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

ParsedScript ParseScript(std::string_view text, std::span<const ScriptCommand> commands);

// "press X Y": how a command is written, for messages.
std::string UsageOf(const ScriptCommand& command);

} // namespace quillory
