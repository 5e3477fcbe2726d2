// The table of session script commands. Commands are only ever added, never changed:
//   wait N | press X Y | move X Y | release | tap X Y | drag X1 Y1 X2 Y2 N | click NAME
//   open-board KEY INDEX | screenshot FILE | canvas FILE | sound FILE | pass-gate
#pragma once

#include <span>

#include "app/ScriptCommand.h"

namespace quillory {

std::span<const ScriptCommand> SessionCommands();

} // namespace quillory
