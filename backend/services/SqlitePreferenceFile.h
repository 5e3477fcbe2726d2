// The preference entries on disk: one SQLite database, preferences.db, in the persistent data
// folder, readable by its owner only. Each Store is one transaction that writes only the changed
// entries (WAL, synchronous=FULL: a stored entry survives a crash or power loss). Strings above a
// few KB are kept zstd-compressed, invisibly to readers. Values are read one at a time, when asked.
//
// Whatever is in the file's place and is not this store (damaged bytes, a directory, a symbolic
// link, another program's database) is moved aside under a timestamped name, never deleted, and
// a fresh store is made. A store that can be read but not written is opened read-only, so the
// saved pictures still show; every Store then tries to write it again.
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
    // The largest value a row may declare or decode to: the Base64 record of the largest canvas
    // the app accepts, 4096 x 4096 RGBA, 89,478,488 bytes. The pages and the blank sheet are
    // 1024 x 576 today (a record of 3,145,728 bytes; tools/check_pages.py holds every page to it),
    // so a page has room to grow to 4096 pixels a side. A row claiming more is damage: no row can
    // make the app allocate more than this for one value.
    static constexpr size_t kLargestCanvasSide = 4096;
    static constexpr size_t kLargestValueBytes = (kLargestCanvasSide * kLargestCanvasSide * 4 + 2) / 3 * 4;
    static_assert(kLargestValueBytes == 89'478'488);
    enum class Compression { AboveThreshold, Never };

    // `log` may be null. The folder is created owner-only when missing. Not owned: compressor, log.
    // `largestValueBytes` is the cap above; tests pass a small one.
    SqlitePreferenceFile(std::string folder, Compressor& compressor, Log* log,
                         Compression compression = Compression::AboveThreshold,
                         size_t largestValueBytes = kLargestValueBytes);
    ~SqlitePreferenceFile() override;
    SqlitePreferenceFile(const SqlitePreferenceFile&) = delete;
    SqlitePreferenceFile& operator=(const SqlitePreferenceFile&) = delete;
    SqlitePreferenceFile(SqlitePreferenceFile&&) = delete;
    SqlitePreferenceFile& operator=(SqlitePreferenceFile&&) = delete;

    // Opens the file (creating it, or moving aside what is in its way) and lists its keys.
    PreferenceIndex Open() override;
    std::optional<PreferenceValue> Read(std::string_view key) override;
    bool Store(std::span<const PreferenceChange> changes) override;

    std::string FilePath() const;
    StorageAccess Access() const;
    // Moves what the write-ahead log holds into the file and empties the log, so the file alone
    // is the whole store (for storage that copies files one by one, as a browser's does).
    bool Checkpoint();

private:
    struct Connection;
    // Foreign: a database of another layout; Unavailable: no connection of the kind asked for.
    enum class Outcome { Ready, Foreign, Unreadable, Unavailable };

    // Makes the connection that can be had: writable, else read-only, else none.
    void Connect();
    Outcome OpenWritable(std::unique_ptr<Connection>& opened);
    Outcome OpenReadOnly(std::unique_ptr<Connection>& opened);
    Outcome Prepare(Connection& c);
    Outcome ReadIndex(std::vector<StoredKey>& keys);
    // One stored row as a value; nothing, with the reason in `why`, when it is damaged.
    std::optional<PreferenceValue> DecodeRow(std::string& why);
    // Tries once more to make a writable connection, keeping the one there is until it succeeds.
    void Reconnect();
    bool WriteOne(const PreferenceChange& change);
    // Moves the names with these suffixes aside (kWholeStore: the file and its companions).
    bool MoveAside(const std::string& problem, const std::vector<std::string>& suffixes);
    void ReportAccess(const std::string& problem);
    void Report(std::string_view message) const;

    std::string folder_;
    Compressor& compressor_;
    Log* log_;
    Compression compression_;
    size_t largestValueBytes_;
    std::unique_ptr<Connection> connection_;
    StorageAccess reported_ = StorageAccess::Writable; // the access the log last told of
    bool failing_ = false;                             // the last Store failed, and the log said so
};

} // namespace quillory
