// Whole-file writes, whether a name is taken, and the platform's way of joining a folder and a file
// name. A write replaces any file of that name; a failure comes back with the reason, for the caller
// to look at.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quillory {

struct FileWriteResult {
    bool ok = false;
    std::string reason; // why the write failed, e.g. "Permission denied"; empty on success
    explicit operator bool() const { return ok; }
};

class FileSystem {
public:
    virtual ~FileSystem() = default;
    [[nodiscard]] virtual FileWriteResult WriteWholeFile(std::string_view path,
                                                         std::span<const uint8_t> bytes) = 0;
    // Whether something (a file, a folder, a link even to nothing) has this name, so a write there
    // would replace it; false when the name is free or cannot be looked up.
    virtual bool Exists(std::string_view path) const = 0;
    virtual std::string JoinPath(std::string_view folder, std::string_view name) const = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    FileSystem() = default;
    FileSystem(const FileSystem&) = default;
    FileSystem& operator=(const FileSystem&) = default;
    FileSystem(FileSystem&&) = default;
    FileSystem& operator=(FileSystem&&) = default;
};

} // namespace quillory
