/*
 * Plays the parsed lines in order against one shared context and stops at the first thing that
 * ends the run. A parse problem is answered before any command runs. After each command the asset
 * check comes first and the command's own result second.
 */
#include "app/ScriptRunner.h"

#include "app/Echo.h"

namespace quillory {

namespace {

constexpr int kScriptMistake = 2;
constexpr int kFileProblem = 1;

std::string At(const std::string& scriptName, int line) {
    return Echo(scriptName) + ":" + std::to_string(line) + ": ";
}

} // namespace

RunOutcome MissingAssetOutcome(const std::string& path) {
    return {kFileProblem, "quillory: missing or unreadable asset: " + Echo(path)};
}

RunOutcome RunScript(ScriptContext& context, const ParsedScript& script, const std::string& scriptName,
                     const AssetCheck& missingAsset) {
    if (script.problem) {
        return {kScriptMistake, At(scriptName, script.problem->line) + script.problem->message};
    }
    for (const ScriptLine& line : script.lines) {
        // The result is held until the asset check has passed, so a missing asset gives status 1
        // even when the command reported Finished or a mistake.
        const CommandResult result = line.command->run(context, line.args);
        // A scene that was built with a hole in it is not worth another frame.
        if (const auto missing = missingAsset()) {
            return MissingAssetOutcome(*missing);
        }
        switch (result.kind) {
        case CommandResult::Kind::Continue:
            break;
        case CommandResult::Kind::Finished:
            return {};
        case CommandResult::Kind::Mistake:
            return {kScriptMistake, At(scriptName, line.number) + result.message};
        case CommandResult::Kind::Failure:
            return {kFileProblem, At(scriptName, line.number) + result.message};
        }
    }
    // Running out of lines counts as success, like Finished: status 0, no message.
    return {};
}

} // namespace quillory
