#include "app/ScriptParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <sstream>

#include "app/Echo.h"
#include "platform/Toolchain.h"

namespace quillory {

namespace {

constexpr std::string_view kSpaces = " \t";

std::string_view Trim(std::string_view text) {
    const size_t first = text.find_first_not_of(kSpaces);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kSpaces) - first + 1);
}

// Takes the next word off the front of `rest`.
std::string_view NextWord(std::string_view& rest) {
    rest = Trim(rest);
    const size_t end = std::min(rest.find_first_of(kSpaces), rest.size());
    const std::string_view word = rest.substr(0, end);
    rest.remove_prefix(end);
    return word;
}

// " -1 to 11" or " 0 or more": the range of a rule, for messages.
std::string RangeOf(const ArgRule& rule) {
    return rule.max == INT_MAX ? " " + std::to_string(rule.min) + " or more"
                               : " " + std::to_string(rule.min) + " to " + std::to_string(rule.max);
}

std::optional<std::string> ReadArg(const ArgRule& rule, std::string_view text, ScriptArg& arg) {
    const char* end = text.data() + text.size();
    switch (rule.kind) {
    case ArgKind::Number: {
        const auto [stop, error] = FromChars(text.data(), end, arg.number);
        if ((error != std::errc() && error != std::errc::result_out_of_range) || stop != end) {
            return std::string(rule.name) + " must be a number, not '" + Echo(text) + "'";
        }
        // NaN fails both comparisons, so it goes with the infinities and the numbers out of range.
        if (error != std::errc() || !(arg.number >= rule.min && arg.number <= rule.max)) {
            return std::string(rule.name) + " must be a number from" + RangeOf(rule) + ", not '" +
                   Echo(text) + "'";
        }
        return std::nullopt;
    }
    case ArgKind::Integer: {
        const auto [stop, error] = std::from_chars(text.data(), end, arg.integer);
        if (error != std::errc() || stop != end || arg.integer < rule.min || arg.integer > rule.max) {
            return std::string(rule.name) + " must be a whole number" + RangeOf(rule) + ", not '" +
                   Echo(text) + "'";
        }
        return std::nullopt;
    }
    case ArgKind::Word:
    case ArgKind::Rest:
        arg.text = text;
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> ReadLine(std::string_view rest, const ScriptCommand& command, ScriptLine& line) {
    for (const ArgRule& rule : command.args) {
        const std::string_view text = rule.kind == ArgKind::Rest ? Trim(rest) : NextWord(rest);
        if (rule.kind == ArgKind::Rest) {
            rest = {};
        }
        if (text.empty()) {
            return std::string(command.name) + ": missing " + std::string(rule.name) +
                   " (usage: " + UsageOf(command) + ")";
        }
        ScriptArg& arg = line.args.emplace_back();
        if (auto problem = ReadArg(rule, text, arg)) {
            return std::string(command.name) + ": " + *problem;
        }
    }
    if (!Trim(rest).empty()) {
        return std::string(command.name) + ": too many arguments: '" + Echo(Trim(rest)) +
               "' (usage: " + UsageOf(command) + ")";
    }
    return std::nullopt;
}

// The next line without its end, "\r\n" or "\n"; nullopt at the end of the input or after a read
// error. At most kMaxLineLength + 1 characters are read into the buffer: a longer line comes back
// at that length, and the rest of it is never read.
std::optional<std::string_view> ReadRawLine(std::istream& input, std::span<char> buffer) {
    input.getline(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    auto length = static_cast<size_t>(input.gcount());
    if (input.bad() || (length == 0 && !input)) {
        return std::nullopt; // nothing left, or a line that could not be read whole
    }
    const bool full = input.fail() && !input.eof();
    if (!full && !input.eof()) {
        --length; // the '\n', read but not stored
    }
    std::string_view line(buffer.data(), length);
    if (!full && !line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    if (full) {
        input.clear(input.rdstate() & ~std::ios::failbit);
    }
    return line;
}

// Adds the line's command to the script; the problem when it has one.
std::optional<std::string> ParseLine(std::string_view raw, int number,
                                     std::span<const ScriptCommand> commands, ParsedScript& script) {
    std::string_view rest = Trim(raw);
    if (rest.empty() || rest.front() == '#') {
        return std::nullopt;
    }
    const std::string_view name = NextWord(rest);
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const ScriptCommand& c) { return c.name == name; });
    if (command == commands.end()) {
        return "unknown command '" + Echo(name) + "'";
    }
    ScriptLine line{number, &*command, {}};
    if (auto problem = ReadLine(rest, *command, line)) {
        return problem;
    }
    script.lines.push_back(std::move(line));
    return std::nullopt;
}

} // namespace

std::string UsageOf(const ScriptCommand& command) {
    std::string usage(command.name);
    for (const ArgRule& rule : command.args) {
        usage += ' ';
        usage += rule.name;
    }
    return usage;
}

ParsedScript ParseScript(std::istream& input, std::span<const ScriptCommand> commands) {
    ParsedScript script;
    std::array<char, kMaxLineLength + 2> buffer{}; // the line, a '\r' and the end getline writes
    for (int number = 1;; ++number) {
        const std::optional<std::string_view> raw = ReadRawLine(input, buffer);
        if (!raw) {
            return script;
        }
        if (raw->size() > kMaxLineLength) {
            return {{},
                    ScriptProblem{number, "the line is longer than " + std::to_string(kMaxLineLength) +
                                              " characters"}};
        }
        if (auto problem = ParseLine(*raw, number, commands, script)) {
            return {{}, ScriptProblem{number, std::move(*problem)}};
        }
        if (number == INT_MAX) {
            if (input.peek() == std::istream::traits_type::eof()) {
                return script;
            }
            return {{}, ScriptProblem{number, "the script goes on past the last line that can be counted"}};
        }
    }
}

ParsedScript ParseScript(std::string_view text, std::span<const ScriptCommand> commands) {
    std::istringstream input{std::string(text)};
    return ParseScript(input, commands);
}

} // namespace quillory
