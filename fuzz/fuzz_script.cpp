// The script parser on any bytes: it must stop at the first bad line with a short message, and
// every line it accepts must carry exactly its command's arguments, each within its rule.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/ScriptCommands.h"
#include "app/ScriptParser.h"
#include "fuzz/FuzzSupport.h"

namespace quillory::fuzz {
namespace {

// An echo is cut at 200 characters; a message holds at most two of them and its own words.
constexpr size_t kLongestMessage = 1000;

void CheckArg(const ArgRule& rule, const ScriptArg& arg) {
    switch (rule.kind) {
    case ArgKind::Number:
        FUZZ_CHECK(std::isfinite(arg.number) && arg.number >= rule.min && arg.number <= rule.max);
        break;
    case ArgKind::Integer:
        FUZZ_CHECK(arg.integer >= rule.min && arg.integer <= rule.max);
        break;
    case ArgKind::Word:
        FUZZ_CHECK(!arg.text.empty() && arg.text.find_first_of(" \t") == std::string::npos);
        break;
    case ArgKind::Rest:
        FUZZ_CHECK(arg.text.size() <= kMaxLineLength);
        break;
    }
}

} // namespace
} // namespace quillory::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    const ParsedScript script = ParseScript(input, SessionCommands());
    if (script.problem) {
        FUZZ_CHECK(script.lines.empty());
        FUZZ_CHECK(script.problem->line >= 1);
        FUZZ_CHECK(!script.problem->message.empty() &&
                   script.problem->message.size() <= fuzz::kLongestMessage);
        return 0;
    }
    int previous = 0;
    for (const ScriptLine& line : script.lines) {
        FUZZ_CHECK(line.number > previous);
        previous = line.number;
        FUZZ_CHECK(line.command != nullptr && line.args.size() == line.command->args.size());
        for (size_t i = 0; i < line.args.size(); ++i) {
            fuzz::CheckArg(line.command->args[i], line.args[i]);
        }
    }
    return 0;
}
