// The preference entries on disk: one SQLite database, preferences.db, in the persistent data
// folder, readable by its owner only. Each Store is one transaction that writes only the changed
// entries (WAL, synchronous=FULL: a stored entry survives a crash or power loss). Strings above a
// few KB are kept zstd-compressed, invisibly to readers. A file that is no readable database is
// moved aside under a timestamped name, never deleted, and the store starts empty.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PreferenceBacking.h"
#include "platform/App.h"
#include "platform/Compression.h"

namespace quillory {

class SqlitePreferenceFile : public PreferenceBacking {
public:
    static constexpr std::string_view kFileName = "preferences.db";
    // Integers and short strings are left readable; a saved picture (3 MB of Base64) shrinks a
    // hundredfold or more.
    static constexpr size_t kCompressAboveBytes = 4096;
    enum class Compression { AboveThreshold, Never };

    // `log` may be null. The folder is created when missing. Not owned: compressor, log.
    SqlitePreferenceFile(std::string folder, Compressor& compressor, Log* log,
                         Compression compression = Compression::AboveThreshold);
    ~SqlitePreferenceFile() override;
    SqlitePreferenceFile(const SqlitePreferenceFile&) = delete;
    SqlitePreferenceFile& operator=(const SqlitePreferenceFile&) = delete;
    SqlitePreferenceFile(SqlitePreferenceFile&&) = delete;
    SqlitePreferenceFile& operator=(SqlitePreferenceFile&&) = delete;

    // Opens the file (creating it, or moving an unreadable one aside) and reads every entry.
    std::vector<PreferenceEntry> Load() override;
    bool Store(std::span<const PreferenceChange> changes) override;

    std::string FilePath() const;

private:
    struct Connection;
    enum class Outcome { Ready, Unreadable, Unavailable };

    Outcome Open();
    Outcome ReadAll(std::vector<PreferenceEntry>& entries);
    bool WriteOne(const PreferenceChange& change);
    void MoveAside();
    void Report(std::string_view message) const;

    std::string folder_;
    Compressor& compressor_;
    Log* log_;
    Compression compression_;
    std::unique_ptr<Connection> connection_;
};

} // namespace quillory
