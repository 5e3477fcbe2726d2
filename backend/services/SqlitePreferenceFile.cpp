#include "backend/services/SqlitePreferenceFile.h"

#include <climits>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace quillory {
namespace {

namespace fs = std::filesystem;

// Stored in the kind and encoding columns; documented in docs/preferences.md.
constexpr int kKindInteger = 0;
constexpr int kKindString = 1;
constexpr int kEncodingPlain = 0;
constexpr int kEncodingZstd = 1;
constexpr int kBusyMilliseconds = 2000;
// A size column beyond this is damage, not a value: nothing the app stores comes near it.
constexpr sqlite3_int64 kLargestValueBytes = sqlite3_int64{1} << 30;

constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS preferences ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " kind INTEGER NOT NULL,"
                                     " value NOT NULL,"
                                     " encoding INTEGER NOT NULL DEFAULT 0,"
                                     " size INTEGER NOT NULL DEFAULT 0)";
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value, encoding, size) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value,"
    " encoding = excluded.encoding, size = excluded.size";
constexpr const char* kSelectAll = "SELECT key, kind, value, encoding, size FROM preferences";

bool IsUnreadable(int result) {
    const int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement without parameters to its end; the first column of its first row, if any,
// goes to `firstText`.
int Run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW && firstText != nullptr && firstText->empty()) {
            const auto* text = sqlite3_column_text(statement, 0);
            *firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

std::string TimestampSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// One row of kSelectAll as an entry; nothing for a row that no version of this store writes.
std::optional<PreferenceEntry> DecodeRow(sqlite3_stmt* row, Compressor& compressor) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string keyText(key != nullptr ? key : "", size_t(sqlite3_column_bytes(row, 0)));
    const int kind = sqlite3_column_int(row, 1);
    const int encoding = sqlite3_column_int(row, 3);
    if (kind == kKindInteger) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 2);
        if (value < INT_MIN || value > INT_MAX) {
            return std::nullopt;
        }
        return PreferenceEntry{std::move(keyText), static_cast<int>(value)};
    }
    if (kind != kKindString) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(row, 2));
    const std::span<const uint8_t> stored(bytes, size_t(sqlite3_column_bytes(row, 2)));
    if (encoding == kEncodingPlain) {
        return PreferenceEntry{std::move(keyText), std::string(stored.begin(), stored.end())};
    }
    const sqlite3_int64 size = sqlite3_column_int64(row, 4);
    if (encoding != kEncodingZstd || size < 0 || size > kLargestValueBytes) {
        return std::nullopt;
    }
    std::string text(size_t(size), '\0');
    if (!compressor.Decompress(stored, {reinterpret_cast<uint8_t*>(text.data()), text.size()})) {
        return std::nullopt;
    }
    return PreferenceEntry{std::move(keyText), std::move(text)};
}

} // namespace

struct SqlitePreferenceFile::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    std::string problem; // the last error, for the log line

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_close_v2(db);
    }
    // Records the error text of `result` and passes the result on.
    int Note(int result) {
        if (result != SQLITE_OK) {
            problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        }
        return result;
    }
};

SqlitePreferenceFile::SqlitePreferenceFile(std::string folder, Compressor& compressor, Log* log,
                                           Compression compression)
    : folder_(std::move(folder)), compressor_(compressor), log_(log), compression_(compression) {}

SqlitePreferenceFile::~SqlitePreferenceFile() = default;

std::string SqlitePreferenceFile::FilePath() const {
    return (fs::path(folder_) / kFileName).string();
}

std::vector<PreferenceEntry> SqlitePreferenceFile::Load() {
    std::vector<PreferenceEntry> entries;
    Outcome outcome = Open();
    if (outcome == Outcome::Ready) {
        outcome = ReadAll(entries);
    }
    if (outcome == Outcome::Unreadable) {
        entries.clear();
        MoveAside();
        outcome = Open();
    }
    if (outcome != Outcome::Ready) {
        Report("cannot open " + FilePath() + " (" + connection_->problem +
               "); preferences are kept in memory only this run");
        connection_.reset();
    }
    return entries;
}

SqlitePreferenceFile::Outcome SqlitePreferenceFile::Open() {
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    const std::string path = FilePath();
    // Created here rather than by SQLite so that it is private from its first byte; SQLite gives
    // its -wal and -shm files the same mode.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
    connection_ = std::make_unique<Connection>();
    Connection& c = *connection_;
    int result =
        c.Note(sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    if (result == SQLITE_OK) {
        sqlite3_busy_timeout(c.db, kBusyMilliseconds);
        std::string mode;
        result = c.Note(Run(c.db, "PRAGMA journal_mode = WAL", &mode));
        if (result == SQLITE_OK && mode != "wal") {
            c.problem = "journal mode " + mode + " instead of wal";
            return Outcome::Unavailable;
        }
    }
    // FULL: a committed flush is on the platter before Store returns, so power loss keeps it.
    for (const char* sql :
         {"PRAGMA synchronous = FULL", "PRAGMA journal_size_limit = 8388608", kCreateTable}) {
        if (result == SQLITE_OK) {
            result = c.Note(Run(c.db, sql));
        }
    }
    std::string check;
    if (result == SQLITE_OK) {
        result = c.Note(Run(c.db, "PRAGMA quick_check", &check));
        if (result == SQLITE_OK && check != "ok") {
            c.problem = "integrity check: " + check;
            return Outcome::Unreadable;
        }
    }
    if (result == SQLITE_OK) {
        result = c.Note(sqlite3_prepare_v2(c.db, kUpsert, -1, &c.upsert, nullptr));
    }
    if (result == SQLITE_OK) {
        return Outcome::Ready;
    }
    return IsUnreadable(result) ? Outcome::Unreadable : Outcome::Unavailable;
}

SqlitePreferenceFile::Outcome SqlitePreferenceFile::ReadAll(std::vector<PreferenceEntry>& entries) {
    Connection& c = *connection_;
    sqlite3_stmt* select = nullptr;
    int result = c.Note(sqlite3_prepare_v2(c.db, kSelectAll, -1, &select, nullptr));
    int skipped = 0;
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(select);
        if (result == SQLITE_ROW) {
            std::optional<PreferenceEntry> entry = DecodeRow(select, compressor_);
            if (entry) {
                entries.push_back(std::move(*entry));
            } else {
                ++skipped;
            }
        }
    }
    if (result != SQLITE_DONE) {
        c.Note(result);
    }
    sqlite3_finalize(select);
    if (skipped > 0) {
        Report(std::to_string(skipped) + " damaged entries in " + FilePath() + " were left out");
    }
    if (result == SQLITE_DONE) {
        return Outcome::Ready;
    }
    return IsUnreadable(result) ? Outcome::Unreadable : Outcome::Unavailable;
}

bool SqlitePreferenceFile::Store(std::span<const PreferenceChange> changes) {
    if (!connection_) {
        return false;
    }
    Connection& c = *connection_;
    if (c.Note(Run(c.db, "BEGIN IMMEDIATE")) != SQLITE_OK) {
        Report("flush failed to start: " + c.problem);
        return false;
    }
    for (const PreferenceChange& change : changes) {
        if (!WriteOne(change)) {
            Report("flush of '" + std::string(change.key) + "' failed: " + c.problem);
            Run(c.db, "ROLLBACK");
            return false;
        }
    }
    if (c.Note(Run(c.db, "COMMIT")) != SQLITE_OK) {
        Report("flush failed to commit: " + c.problem);
        Run(c.db, "ROLLBACK");
        return false;
    }
    return true;
}

bool SqlitePreferenceFile::WriteOne(const PreferenceChange& change) {
    Connection& c = *connection_;
    sqlite3_stmt* upsert = c.upsert;
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    sqlite3_bind_text64(upsert, 1, change.key.data(), change.key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::vector<uint8_t> packed; // must outlive the step
    if (const int* number = std::get_if<int>(&change.value)) {
        sqlite3_bind_int(upsert, 2, kKindInteger);
        sqlite3_bind_int(upsert, 3, *number);
        sqlite3_bind_int(upsert, 4, kEncodingPlain);
        sqlite3_bind_int(upsert, 5, 0);
    } else {
        const std::string& text = std::get<std::string>(change.value);
        if (compression_ == Compression::AboveThreshold && text.size() > kCompressAboveBytes) {
            packed = compressor_.Compress(BytesOf(text));
        }
        sqlite3_bind_int(upsert, 2, kKindString);
        // Text that does not shrink (already compressed data) is kept as it is.
        if (!packed.empty() && packed.size() < text.size()) {
            sqlite3_bind_blob64(upsert, 3, packed.data(), packed.size(), SQLITE_STATIC);
            sqlite3_bind_int(upsert, 4, kEncodingZstd);
        } else {
            sqlite3_bind_text64(upsert, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
            sqlite3_bind_int(upsert, 4, kEncodingPlain);
        }
        sqlite3_bind_int64(upsert, 5, static_cast<sqlite3_int64>(text.size()));
    }
    const int result = sqlite3_step(upsert);
    sqlite3_reset(upsert);
    if (result != SQLITE_DONE) {
        c.Note(result);
        return false;
    }
    return true;
}

void SqlitePreferenceFile::MoveAside() {
    const std::string problem = connection_ ? connection_->problem : std::string();
    connection_.reset(); // closed before its files are renamed
    const std::string path = FilePath();
    std::string aside = path + ".unreadable-" + TimestampSuffix();
    for (int n = 2; fs::exists(aside); ++n) {
        aside = path + ".unreadable-" + TimestampSuffix() + "-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        Report(path + " could not be read (" + problem + ") nor moved aside (" + error.message() + ")");
        return;
    }
    // A write-ahead log belongs to its database: left behind, it would be replayed into the new one.
    for (const char* companion : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + companion, ignored)) {
            fs::rename(path + companion, aside + companion, ignored);
        }
    }
    Report(path + " could not be read (" + problem + "); moved aside to " + aside +
           "; starting with no saved preferences");
}

void SqlitePreferenceFile::Report(std::string_view message) const {
    if (log_ != nullptr) {
        log_->Warning("preferences: " + std::string(message));
    }
}

} // namespace quillory
