// The store file's place in its folder: what is there (nothing, a file, or something that is no
// store file at all), moving it aside under a timestamped name, and the URI that reads a file as
// it stands.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillory {

// The names that make up a store: the file itself (no suffix) and its companions.
inline const std::vector<std::string> kWholeStore = {"", "-wal", "-shm", "-journal"};

struct StorePlace {
    enum class Kind {
        Free,     // no file and no companion: a fresh store can be made
        File,     // a regular file, and any companion a regular file too
        InTheWay, // something no store is made of: see `blocking`
        Unknown,  // the place cannot be looked at (a file where the folder should be, no permission)
    };
    Kind kind = Kind::Unknown;
    std::string what;                  // for the log line
    std::vector<std::string> blocking; // suffixes of the names in the way
};

// A directory or a symbolic link (never followed) where the file should be blocks the whole store;
// one where a companion should be, or a companion without its file, blocks just that name.
StorePlace ProbeStorePlace(const std::string& path);

struct MoveResult {
    std::optional<std::string> aside; // the new name of `path`, each companion keeping its suffix
    std::string error;
};

// Renames `path` + each suffix that names something to `path.unreadable-YYYYMMDD-HHMMSS` (-2, -3
// ... when taken) + the same suffix. Nothing is deleted.
MoveResult MoveStoreAside(const std::string& path, const std::vector<std::string>& suffixes);

// The URI under which SQLite reads the file as it stands, without a lock or a -shm file.
std::string ImmutableUri(const std::string& path);

} // namespace quillory
