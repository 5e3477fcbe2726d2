// The store file's place in its folder: what is there (nothing, a file, or something that is no
// store file at all), moving all of it aside under a timestamped name, and the URI that reads a
// file as it stands.
#pragma once

#include <optional>
#include <string>

namespace quillory {

struct StorePlace {
    enum class Kind {
        Free,     // no file and no companion: a fresh store can be made
        File,     // a regular file, and any companion (-wal, -shm, -journal) one too
        InTheWay, // a directory, a symbolic link (followed never), or a companion without its file
        Unknown,  // the place cannot be looked at (a file where the folder should be, no permission)
    };
    Kind kind = Kind::Unknown;
    std::string what; // for the log line
};

StorePlace ProbeStorePlace(const std::string& path);

struct MoveResult {
    std::optional<std::string> aside; // the new name of what was at `path`
    std::string error;
};

// Renames whatever is at `path` and at its companions' names to `path.unreadable-YYYYMMDD-HHMMSS`
// (and -2, -3 ... when taken), each companion keeping its suffix. Nothing is deleted.
MoveResult MoveStoreAside(const std::string& path);

// The URI under which SQLite reads the file as it stands, without a lock or a -shm file.
std::string ImmutableUri(const std::string& path);

} // namespace quillory
