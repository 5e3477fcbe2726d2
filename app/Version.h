// What `quillory --version` prints: the project's version and, for a build made from a git
// checkout, the commit it was configured from.
#pragma once

#include <string>

namespace quillory {

// "quillory 0.1.0 (1a2b3c4)", or "quillory 0.1.0" when the commit is not known.
std::string VersionLine();

} // namespace quillory
