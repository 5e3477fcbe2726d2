#include "backend/services/PrivateFolder.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace quillory {

bool MakePrivateFolder(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (path.empty() || fs::is_directory(path, error)) {
        return !path.empty();
    }
    const fs::path folder = fs::path(path).lexically_normal();
    const fs::path parent = folder.has_relative_path() ? folder.parent_path() : fs::path();
    if (!parent.empty() && parent != folder && !MakePrivateFolder(parent.string())) {
        return false;
    }
    if (::mkdir(folder.c_str(), 0700) == 0) {
        // The umask can only take bits away; one like 0277 would leave the owner unable to write.
        ::chmod(folder.c_str(), 0700);
    } else if (errno != EEXIST) {
        return false;
    }
    return fs::is_directory(folder, error);
}

} // namespace quillory
