// Whole-file writes on the local disk. A file is written beside its final name, synced, renamed
// over it, and then its folder is synced: a reader never sees half a picture, a failed write
// leaves the old file intact, and a write that succeeded survives a power cut. The files are the
// child's: readable and writable by their owner only (0600), whatever the umask.
#pragma once

#include "platform/Files.h"

namespace quillory {

class DiskFileSystem : public FileSystem {
public:
    FileWriteResult WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes) override;
    bool Exists(std::string_view path) const override;
    std::string JoinPath(std::string_view folder, std::string_view name) const override;
};

} // namespace quillory
