#include "app/Version.h"

#include <string_view>

namespace quillory {

std::string VersionLine() {
    // Both come from CMake for this file alone, so a new commit recompiles one file.
    constexpr std::string_view kCommit = QUILLORY_COMMIT;
    std::string line = "quillory " QUILLORY_VERSION;
    if (!kCommit.empty()) {
        line += " (" + std::string(kCommit) + ")";
    }
    return line;
}

} // namespace quillory
