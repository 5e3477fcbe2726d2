// Input repeated in a message (a script's words, a file name, an option) is cut to a bounded
// length, so a line or a name of any size still gives a message of a line or two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quillory {

inline constexpr size_t kEchoLimit = 200; // bytes of input a message repeats

// The input with every control character but the tab (a line end, an escape) shown as '?', so the
// message stays one line that prints as it reads; past kEchoLimit bytes it is cut (never in the
// middle of a UTF-8 character) and "..." marks the cut.
std::string Echo(std::string_view input);

} // namespace quillory
