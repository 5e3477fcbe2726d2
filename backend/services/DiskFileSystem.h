// Whole-file writes on the local disk. A file is written beside its final name and then renamed
// over it, so a reader never sees half a picture and a failed write leaves the old file intact.
#pragma once

#include "platform/Files.h"

namespace quillory {

class DiskFileSystem : public FileSystem {
public:
    FileWriteResult WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes) override;
    std::string JoinPath(std::string_view folder, std::string_view name) const override;
};

} // namespace quillory
