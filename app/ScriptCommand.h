// One command of the session script language: its name, the arguments it takes and what it does.
// The commands live in a table (ScriptCommands.h); the parser checks every line against it before
// anything runs, so a later command only needs a new row.
#pragma once

#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillory {

struct ScriptContext;

enum class ArgKind {
    Number,  // a decimal number within [min, max], fractions allowed (so never NaN or infinite)
    Integer, // a whole number within [min, max]
    Word,    // one word without spaces
    Rest,    // the rest of the line, spaces included; only as the last argument
};

struct ArgRule {
    ArgKind kind;
    std::string_view name; // as the usage line shows it: X, N, FILE
    int min = INT_MIN;     // the range of a Number or an Integer
    int max = INT_MAX;
};

struct ScriptArg {
    double number = 0.0;
    int integer = 0;
    std::string text;
};

struct CommandResult {
    enum class Kind {
        Continue, // go on with the next line
        Finished, // the session ended (window closed, the app quit): stop, successfully
        Mistake,  // the line cannot be carried out: a script error
        Failure,  // something outside the script failed (a file could not be written)
    };
    Kind kind = Kind::Continue;
    std::string message;

    static CommandResult Ok() { return {}; }
    static CommandResult Error(std::string text) { return {Kind::Mistake, std::move(text)}; }
    static CommandResult Failed(std::string text) { return {Kind::Failure, std::move(text)}; }
};

struct ScriptCommand {
    std::string_view name;
    std::vector<ArgRule> args;
    CommandResult (*run)(ScriptContext& context, std::span<const ScriptArg> args);
};

} // namespace quillory
