// Runs a parsed session script line by line and turns the first problem into the program's exit
// status: 2 and "FILE:LINE: what is wrong" for a mistake in the script, 1 for a file that could
// not be read or written, 0 when the script ran to its end or the session was closed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/ScriptContext.h"
#include "app/ScriptParser.h"

namespace quillory {

struct RunOutcome {
    int exitStatus = 0;
    std::string message; // one line for stderr; empty when there is nothing to say
};

// Names the first asset that could not be read, if any.
using AssetCheck = std::function<std::optional<std::string>()>;

RunOutcome RunScript(ScriptContext& context, const ParsedScript& script, const std::string& scriptName,
                     const AssetCheck& missingAsset);

// The status for a missing asset, shared by the script runner and the app's start-up.
RunOutcome MissingAssetOutcome(const std::string& path);

} // namespace quillory
