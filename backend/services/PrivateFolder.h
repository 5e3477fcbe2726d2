// Folders that hold a child's pictures are the owner's alone: each one made on the way is mode
// 0700 whatever the umask, so another user of the machine can neither list nor read them.
#pragma once

#include <string>

namespace quillory {

// Makes `path` and any missing folder above it, each 0700. True when `path` is a folder after,
// made now or there before (a folder that was there keeps its mode).
bool MakePrivateFolder(const std::string& path);

} // namespace quillory
