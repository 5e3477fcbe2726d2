#include "app/ScriptParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>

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

std::optional<std::string> ReadArg(const ArgRule& rule, std::string_view text, ScriptArg& arg) {
    const char* end = text.data() + text.size();
    switch (rule.kind) {
    case ArgKind::Number: {
        const auto [stop, error] = std::from_chars(text.data(), end, arg.number);
        if (error != std::errc() || stop != end || !std::isfinite(arg.number)) {
            return std::string(rule.name) + " must be a number, not '" + std::string(text) + "'";
        }
        return std::nullopt;
    }
    case ArgKind::Integer: {
        const auto [stop, error] = std::from_chars(text.data(), end, arg.integer);
        if (error != std::errc() || stop != end || arg.integer < rule.min || arg.integer > rule.max) {
            std::string range = rule.max == INT_MAX
                                    ? std::to_string(rule.min) + " or more"
                                    : std::to_string(rule.min) + " to " + std::to_string(rule.max);
            return std::string(rule.name) + " must be a whole number " + range + ", not '" +
                   std::string(text) + "'";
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
        return std::string(command.name) + ": too many arguments: '" + std::string(Trim(rest)) +
               "' (usage: " + UsageOf(command) + ")";
    }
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

ParsedScript ParseScript(std::string_view text, std::span<const ScriptCommand> commands) {
    ParsedScript script;
    int number = 0;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size());
        std::string_view raw = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++number;
        if (!raw.empty() && raw.back() == '\r') {
            raw.remove_suffix(1);
        }
        std::string_view rest = Trim(raw);
        if (rest.empty() || rest.front() == '#') {
            continue;
        }
        const std::string_view name = NextWord(rest);
        const auto command = std::find_if(commands.begin(), commands.end(),
                                          [&](const ScriptCommand& c) { return c.name == name; });
        if (command == commands.end()) {
            return {{}, ScriptProblem{number, "unknown command '" + std::string(name) + "'"}};
        }
        ScriptLine line{number, &*command, {}};
        if (auto problem = ReadLine(rest, *command, line)) {
            return {{}, ScriptProblem{number, *problem}};
        }
        script.lines.push_back(std::move(line));
    }
    return script;
}

} // namespace quillory
