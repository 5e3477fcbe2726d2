// The whole program behind main(): reads the options, sets up the services and scenes, then runs
// the window, a script (in the window or headless) or, with no display, the built-in demo.
// Returns the exit status: 0 done, 1 a file could not be read or written, 2 a bad option or line,
// 3 a scripted run ended with pictures that could not be stored.
#pragma once

#include <span>
#include <string_view>

namespace quillory {

int RunQuillory(std::span<const std::string_view> arguments);

} // namespace quillory
