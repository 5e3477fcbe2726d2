// The session the app runs by itself when there is no display: a few strokes on a blank sheet,
// then strokes inside a shape of the first colouring page, with a screenshot after each.
#pragma once

#include <string>

namespace quillory {

// Positions are laid out for 1280x720 and scaled to the given screen size.
std::string DemoScript(int width, int height);

} // namespace quillory
