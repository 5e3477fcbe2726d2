/*
 * Keeps integer and string preferences as rows of one SQLite table in WAL mode, and falls back in
 * steps when the file cannot be used as it is. Open connects and lists the stored keys; Read
 * fetches a value later, and Store writes a batch of changes in one transaction. Connecting tries
 * a writable connection, then a read-only one, and moves a damaged or foreign file aside to start
 * afresh. The methods share connection_, which is null while nothing is open; a new Connection is
 * opened and checked before it takes that place.
 */
#include "backend/services/SqlitePreferenceFile.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "backend/services/PrivateFolder.h"
#include "backend/services/StorePlace.h"

namespace quillory {
namespace {

// Stored in the kind and encoding columns; documented in docs/preferences.md.
constexpr int kKindInteger = 0;
// These numbers are on disk in existing files, so changing one would make old rows decode as
// something else.
constexpr int kKindString = 1;
constexpr int kEncodingPlain = 0;
constexpr int kEncodingZstd = 1;
// How long a statement on the writable connection waits for another connection's lock before it
// fails as busy.
constexpr int kBusyMilliseconds = 2000;

// The table's columns, in order, as `PRAGMA table_info` names them.
constexpr const char* kColumns = "key,kind,value,encoding,size";
// The value column has no declared type, so SQLite applies no conversion: an integer, a text or a
// blob comes back as the type it was bound with.
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS preferences ("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " kind INTEGER NOT NULL,"
                                     " value NOT NULL,"
                                     " encoding INTEGER NOT NULL DEFAULT 0,"
                                     " size INTEGER NOT NULL DEFAULT 0)";
// The parameter numbers are the bind positions in WriteOne, so both must change together. A key
// that exists has its whole row replaced, so no kind or encoding of an older value is left beside
// a new one.
constexpr const char* kUpsert =
    "INSERT INTO preferences (key, kind, value, encoding, size) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value,"
    " encoding = excluded.encoding, size = excluded.size";
// The index leaves the value out: reading a row's size column walks past its value's pages but
// keeps none of them.
constexpr const char* kSelectKeys = "SELECT key, kind, encoding, size FROM preferences";
// DecodeRow reads these columns by position, 0 to 3, so their order matters.
constexpr const char* kSelectOne = "SELECT kind, value, encoding, size FROM preferences WHERE key = ?1";

bool IsUnreadable(int result) {
    // SQLite puts the primary code in the low byte and details above it. An extended code such as
    // 267 (11 + 256) masks to 11, SQLITE_CORRUPT, and is still recognised.
    const int primary = result & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs one statement without parameters to its end; the first column of its first row, if any,
// goes to `firstText`.
int Run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    bool first = true;
    // Rows after the first are stepped over rather than abandoned, so that the statement runs to
    // completion. SQLITE_DONE then becomes SQLITE_OK, which leaves callers one success value to
    // test.
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW && firstText != nullptr && first) {
            const auto* text = sqlite3_column_text(statement, 0);
            *firstText = text != nullptr ? reinterpret_cast<const char*>(text) : "";
            first = false;
        }
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

// A view of the same memory, so the text must outlive the span.
std::span<const uint8_t> BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace

// One open database with its prepared statements, closed together when it is destroyed. It owns
// raw handles, so copying and moving are deleted; it changes hands through its unique_ptr.
struct SqlitePreferenceFile::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr; // none on a read-only connection
    sqlite3_stmt* select = nullptr; // none while the file has no table yet
    StorageAccess access = StorageAccess::Writable;
    bool hasTable = false;
    std::string problem; // the last error, for the log line

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&&) = delete;
    Connection& operator=(Connection&&) = delete;
    ~Connection() {
        // Statements are finalized before the database is closed. Each call accepts null, so a
        // connection that failed halfway through opening is cleaned up here as well.
        sqlite3_finalize(upsert);
        sqlite3_finalize(select);
        sqlite3_close_v2(db);
    }
    // Records the error text of `result` and passes the result on.
    int Note(int result) {
        // Success leaves an earlier problem in place. The text must be taken before another call
        // on the same database replaces it.
        if (result != SQLITE_OK) {
            problem = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        }
        return result;
    }
    // Sorts an error by what may be done about it: an unreadable file may be moved aside, while an
    // unavailable one may be sound and just locked or protected, so it stays where it is.
    Outcome Failed(int result) {
        Note(result);
        return IsUnreadable(result) ? Outcome::Unreadable : Outcome::Unavailable;
    }
};

// Nothing is opened here. Until Open or a Store connects, Access reports Unavailable and Read
// finds nothing.
SqlitePreferenceFile::SqlitePreferenceFile(std::string folder, Compressor& compressor, Log* log,
                                           Compression compression, size_t largestValueBytes)
    : folder_(std::move(folder)), compressor_(compressor), log_(log), compression_(compression),
      largestValueBytes_(largestValueBytes) {}

// Defined here because destroying the unique_ptr needs the complete Connection type.
SqlitePreferenceFile::~SqlitePreferenceFile() = default;

std::string SqlitePreferenceFile::FilePath() const {
    return (std::filesystem::path(folder_) / kFileName).string();
}

StorageAccess SqlitePreferenceFile::Access() const {
    return connection_ ? connection_->access : StorageAccess::Unavailable;
}

// Connects and lists the keys, with one more try if the listing itself meets damage. If the second
// listing is unreadable too, that store is also set aside and the result is an empty index with
// Unavailable access.
PreferenceIndex SqlitePreferenceFile::Open() {
    PreferenceIndex index;
    for (int round = 0; round < 2; ++round) {
        Connect();
        if (!connection_ || ReadIndex(index.keys) != Outcome::Unreadable) {
            break;
        }
        // Damage that the integrity check let through: set aside like any other.
        index.keys.clear();
        // Copied first, since the text belongs to the connection closed on the next line; the
        // connection is closed before its files are renamed.
        const std::string problem = connection_->problem;
        connection_.reset();
        if (!MoveAside(problem, kWholeStore)) {
            break;
        }
    }
    index.access = Access();
    return index;
}

// Leaves connection_ either ready for use or null, and reports the access reached. It may rename
// files, which is why Reconnect avoids it while a read-only store is in use.
void SqlitePreferenceFile::Connect() {
    std::string problem;
    // Each round that moves something aside leaves the place freer: what blocked it, then a file
    // found damaged or foreign, then a fresh store.
    for (int round = 0; round < 3; ++round) {
        const StorePlace place = ProbeStorePlace(FilePath());
        // Something other than the store occupies a needed name. Just the blocking names are
        // moved, and the next round probes again.
        if (place.kind == StorePlace::Kind::InTheWay) {
            problem = place.what;
            if (!MoveAside(problem, place.blocking)) {
                break;
            }
            continue;
        }
        std::unique_ptr<Connection> opened;
        Outcome outcome = OpenWritable(opened);
        if (outcome == Outcome::Ready) {
            connection_ = std::move(opened);
            ReportAccess({});
            return;
        }
        // OpenWritable creates a Connection even when it fails, so `opened` can be read here.
        problem = opened->problem;
        opened.reset(); // closed before its files are renamed
        // Read-only access is tried when writing was impossible but nothing was found wrong with
        // the content. A damaged or foreign file skips this and goes on to be moved aside.
        if (outcome == Outcome::Unavailable) {
            outcome = OpenReadOnly(opened);
            if (outcome == Outcome::Ready) {
                connection_ = std::move(opened);
                ReportAccess(problem);
                return;
            }
            // The read-only attempt may find damage or a foreign layout, and that is then the
            // reason to report. If it is merely unavailable too, `opened` may be null and the
            // reason writing failed is kept.
            if (outcome != Outcome::Unavailable) {
                problem = opened->problem;
            }
            opened.reset();
        }
        // An unavailable file is never moved here: it may hold good data that a later attempt can
        // reach.
        if (outcome == Outcome::Unavailable || !MoveAside(problem, kWholeStore)) {
            break;
        }
    }
    connection_.reset();
    ReportAccess(problem);
}

// Called by Store when it has no writable connection. With nothing open, the full Connect runs,
// including its moves.
void SqlitePreferenceFile::Reconnect() {
    if (Access() == StorageAccess::Unavailable) {
        Connect();
        return;
    }
    // A read-only store is only ever opened again in place: it holds the pictures on the screen.
    std::unique_ptr<Connection> opened;
    // The old read-only connection stays open during the attempt and is replaced only on success,
    // so a failed attempt does not stop Read from working.
    if (OpenWritable(opened) == Outcome::Ready) {
        connection_ = std::move(opened);
        ReportAccess({});
    }
}

// Opens the store for writing, creating the folder and file if needed. Every failure returns with
// `opened` set and its problem filled in, which Connect relies on.
SqlitePreferenceFile::Outcome SqlitePreferenceFile::OpenWritable(std::unique_ptr<Connection>& opened) {
    opened = std::make_unique<Connection>();
    Connection& c = *opened;
    const std::string path = FilePath();
    if (!MakePrivateFolder(folder_)) {
        c.problem = "the folder " + folder_ + " cannot be made";
        return Outcome::Unavailable;
    }
    // Connect has just probed the place, but Reconnect comes here directly, so it is checked
    // again.
    const StorePlace place = ProbeStorePlace(path);
    if (place.kind != StorePlace::Kind::Free && place.kind != StorePlace::Kind::File) {
        c.problem = place.what;
        return Outcome::Unavailable;
    }
    if (place.kind == StorePlace::Kind::Free) {
        // Created here rather than by SQLite so that it is private from its first byte, whatever
        // the umask; SQLite gives its -wal and -shm files the same mode.
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            c.problem = std::string("cannot create it: ") + std::strerror(errno);
            return Outcome::Unavailable;
        }
        ::fchmod(fd, 0600);
        ::close(fd);
    }
    if (c.Note(sqlite3_open_v2(path.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr)) !=
        SQLITE_OK) {
        return c.Failed(SQLITE_CANTOPEN);
    }
    // SQLite may open a write-protected file read-only although read-write was asked for, and
    // still report success. Without this test the failure would surface later, at the first write.
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        c.problem = "the file is read-only";
        return Outcome::Unavailable;
    }
    sqlite3_busy_timeout(c.db, kBusyMilliseconds);
    // The layout is looked at before anything is written: another program's file stays as it was.
    if (const Outcome layout = Prepare(c); layout != Outcome::Ready) {
        return layout;
    }
    std::string mode;
    if (int result = c.Note(Run(c.db, "PRAGMA journal_mode = WAL", &mode)); result != SQLITE_OK) {
        return c.Failed(result);
    }
    if (mode != "wal") {
        c.problem = "journal mode " + mode + " instead of wal";
        return Outcome::Unavailable;
    }
    // FULL: a committed flush is on the platter before Store returns, so power loss keeps it.
    for (const char* sql :
         {"PRAGMA synchronous = FULL", "PRAGMA journal_size_limit = 8388608", kCreateTable}) {
        if (const int result = Run(c.db, sql); result != SQLITE_OK) {
            return c.Failed(result);
        }
    }
    c.hasTable = true;
    // Prepared after the table has been created, because preparing a statement against a missing
    // table fails. Both statements are then reused for the life of the connection.
    for (auto [sql, statement] : {std::pair{kUpsert, &c.upsert}, std::pair{kSelectOne, &c.select}}) {
        if (const int result = sqlite3_prepare_v2(c.db, sql, -1, statement, nullptr); result != SQLITE_OK) {
            return c.Failed(result);
        }
    }
    c.access = StorageAccess::Writable;
    return Outcome::Ready;
}

// Opens an existing store without creating or changing it. `opened` may be null when the result is
// Unavailable, so callers must look at the outcome first.
SqlitePreferenceFile::Outcome SqlitePreferenceFile::OpenReadOnly(std::unique_ptr<Connection>& opened) {
    const std::string path = FilePath();
    if (ProbeStorePlace(path).kind != StorePlace::Kind::File) {
        opened.reset();
        return Outcome::Unavailable;
    }
    // A write-ahead log can only be read with its -shm index, which a read-only folder may not let
    // SQLite make; then the file is read as it stands, without the log's last changes.
    Outcome outcome = Outcome::Unavailable;
    // The plain path comes first because it can include the changes still in the log. The
    // immutable form is tried only if that attempt ends as Unavailable; damage or a foreign layout
    // ends the loop at once.
    for (const std::string& name : {path, ImmutableUri(path)}) {
        opened = std::make_unique<Connection>();
        Connection& c = *opened;
        const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_URI;
        if (c.Note(sqlite3_open_v2(name.c_str(), &c.db, flags, nullptr)) != SQLITE_OK) {
            continue;
        }
        outcome = Prepare(c);
        // An empty database has no table to select from. It still counts as Ready, with a null
        // select statement, and Read then returns nothing.
        if (outcome == Outcome::Ready && c.hasTable) {
            outcome = c.Note(sqlite3_prepare_v2(c.db, kSelectOne, -1, &c.select, nullptr)) == SQLITE_OK
                          ? Outcome::Ready
                          : c.Failed(SQLITE_ERROR);
        }
        if (outcome != Outcome::Unavailable) {
            c.access = StorageAccess::ReadOnly;
            break;
        }
    }
    return outcome;
}

// Checks that the file is an empty database or this store, and that it passes the integrity check.
SqlitePreferenceFile::Outcome SqlitePreferenceFile::Prepare(Connection& c) {
    std::string objects;
    // Opening a database does not yet read its content, so this first query is where a file that
    // is not a database shows itself. The count also tells an empty database, such as a file just
    // created, from one in use.
    if (const int result = Run(c.db, "SELECT count(*) FROM sqlite_schema", &objects); result != SQLITE_OK) {
        return c.Failed(result);
    }
    std::string columns;
    if (objects != "0") {
        const char* sql = "SELECT group_concat(name, ',') FROM"
                          " (SELECT name FROM pragma_table_info('preferences') ORDER BY cid)";
        if (const int result = Run(c.db, sql, &columns); result != SQLITE_OK) {
            return c.Failed(result);
        }
        // The names must match exactly and in order, so an added or reordered column makes the
        // file Foreign. A database without the table yields an empty list and is refused in the
        // same way.
        if (columns != kColumns) {
            c.problem = columns.empty() ? "a database of another program, without a preferences table"
                                        : "a database of another layout, with columns " + columns;
            return Outcome::Foreign;
        }
        c.hasTable = true;
    }
    std::string check;
    if (const int result = Run(c.db, "PRAGMA quick_check", &check); result != SQLITE_OK) {
        return c.Failed(result);
    }
    // Run keeps the first row: "ok" for a sound file, otherwise the first fault found, which goes
    // into the log line.
    if (check != "ok") {
        c.problem = "integrity check: " + check;
        return Outcome::Unreadable;
    }
    return Outcome::Ready;
}

// Appends the key and kind of each usable row to `keys` without loading values. Keys found before
// an error stay in the list, so Open clears it when the result is Unreadable.
SqlitePreferenceFile::Outcome SqlitePreferenceFile::ReadIndex(std::vector<StoredKey>& keys) {
    Connection& c = *connection_;
    if (!c.hasTable) {
        return Outcome::Ready;
    }
    sqlite3_stmt* select = nullptr;
    int result = c.Note(sqlite3_prepare_v2(c.db, kSelectKeys, -1, &select, nullptr));
    int skipped = 0;
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(select);
        if (result != SQLITE_ROW) {
            continue;
        }
        // The text is fetched before its length is asked for, so that sqlite3_column_bytes below
        // counts the same UTF-8 form.
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
        const int kind = sqlite3_column_int(select, 1);
        const int encoding = sqlite3_column_int(select, 2);
        const sqlite3_int64 size = sqlite3_column_int64(select, 3);
        // The declared size is checked here, before anything is allocated for it; the plain
        // values' own lengths and the frames' declared sizes when a value is read.
        const bool fits = encoding == kEncodingPlain ||
                          (encoding == kEncodingZstd && size >= 0 && uint64_t(size) <= largestValueBytes_);
        // An integer row is listed whatever its encoding says, and its range is tested when it is
        // read. A string row needs a known encoding and, if compressed, a size from 0 to
        // largestValueBytes_; one declaring -1 is counted as skipped.
        if (kind == kKindInteger) {
            keys.push_back(
                {std::string(key, size_t(sqlite3_column_bytes(select, 0))), PreferenceKind::Integer});
        } else if (kind == kKindString && fits) {
            keys.push_back(
                {std::string(key, size_t(sqlite3_column_bytes(select, 0))), PreferenceKind::String});
        } else {
            ++skipped;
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

// Looks one key up with the shared select statement. A missing key and a damaged row both give
// nullopt, but only damage or an SQLite error is logged.
std::optional<PreferenceValue> SqlitePreferenceFile::Read(std::string_view key) {
    if (!connection_ || connection_->select == nullptr) {
        return std::nullopt;
    }
    Connection& c = *connection_;
    sqlite3_stmt* select = c.select;
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so the binding must
    // be cleared before this method returns.
    sqlite3_bind_text64(select, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    std::optional<PreferenceValue> value;
    std::string why;
    const int result = sqlite3_step(select);
    if (result == SQLITE_ROW) {
        // The row's bytes belong to the statement, so they are decoded into an owned value before
        // the reset below.
        value = DecodeRow(why);
    } else if (result != SQLITE_DONE) {
        why = sqlite3_errmsg(c.db);
    }
    sqlite3_reset(select);
    sqlite3_clear_bindings(select);
    if (!why.empty()) {
        Report("the entry '" + std::string(key) + "' in " + FilePath() + " is damaged (" + why +
               "); it was left out");
    }
    return value;
}

// Decodes the row that Read has just stepped to, and must not run at any other time. A refusal
// fills `why`, which is how Read knows to report the entry.
std::optional<PreferenceValue> SqlitePreferenceFile::DecodeRow(std::string& why) {
    sqlite3_stmt* row = connection_->select;
    const int kind = sqlite3_column_int(row, 0);
    const int encoding = sqlite3_column_int(row, 2);
    if (kind == kKindInteger) {
        const sqlite3_int64 value = sqlite3_column_int64(row, 1);
        // SQLite integers have 64 bits. With a 32-bit int, 2147483648 is refused here instead of
        // being cut down to a different number.
        if (value < INT_MIN || value > INT_MAX) {
            why = "an integer out of range";
            return std::nullopt;
        }
        return static_cast<int>(value);
    }
    if (kind != kKindString || (encoding != kEncodingPlain && encoding != kEncodingZstd)) {
        why = "kind " + std::to_string(kind) + ", encoding " + std::to_string(encoding);
        return std::nullopt;
    }
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(row, 1));
    const std::span<const uint8_t> stored(bytes, size_t(sqlite3_column_bytes(row, 1)));
    // A plain value's length is its real byte count, so its size column is ignored. A compressed
    // value needs the column to know how large a buffer to allocate.
    const sqlite3_int64 size =
        encoding == kEncodingPlain ? sqlite3_int64(stored.size()) : sqlite3_column_int64(row, 3);
    if (size < 0 || uint64_t(size) > largestValueBytes_ || stored.size() > largestValueBytes_) {
        why = "a value of " + std::to_string(size) + " bytes, more than the " +
              std::to_string(largestValueBytes_) + " of the largest picture";
        return std::nullopt;
    }
    if (encoding == kEncodingPlain) {
        return std::string(stored.begin(), stored.end());
    }
    // Decompress refuses a frame that declares any other size than the row's, before writing.
    std::string text(size_t(size), '\0');
    if (!compressor_.Decompress(stored, {reinterpret_cast<uint8_t*>(text.data()), text.size()})) {
        why = "its compressed bytes do not decode to " + std::to_string(size) + " bytes";
        return std::nullopt;
    }
    return text;
}

// Writes all the changes or none of them. Without a writable connection it makes one attempt to
// get one, so each later call is also a chance to recover. An empty batch still runs a transaction
// and succeeds.
bool SqlitePreferenceFile::Store(std::span<const PreferenceChange> changes) {
    if (Access() != StorageAccess::Writable) {
        Reconnect();
        if (Access() != StorageAccess::Writable) {
            return false;
        }
    }
    Connection& c = *connection_;
    std::string failure;
    // IMMEDIATE takes the write lock at the start, so a wait for another writer, or its failure,
    // comes before any row is written.
    if (c.Note(Run(c.db, "BEGIN IMMEDIATE")) != SQLITE_OK) {
        failure = "flush failed to start: " + c.problem;
    }
    // `failure` also steers the flow: once it holds text, the loop stops and the commit is
    // skipped.
    for (size_t i = 0; failure.empty() && i < changes.size(); ++i) {
        if (!WriteOne(changes[i])) {
            failure = "flush of '" + std::string(changes[i].key) + "' failed: " + c.problem;
        }
    }
    if (failure.empty() && c.Note(Run(c.db, "COMMIT")) != SQLITE_OK) {
        failure = "flush failed to commit: " + c.problem;
    }
    if (!failure.empty()) {
        // Also runs when BEGIN failed and there is nothing to undo; its result is ignored because
        // the first failure is the one to report.
        Run(c.db, "ROLLBACK");
        // Said once: the app tries again at every flush, and says when one succeeds.
        if (!failing_) {
            Report(failure + "; the entries stay in memory and are tried again at the next flush");
        }
        failing_ = true;
        return false;
    }
    // Cleared on the first success, so a later run of failures is reported again.
    if (failing_) {
        Report(FilePath() + " is written again");
        failing_ = false;
    }
    return true;
}

// Asks SQLite to move the log's content into the main file and cut the log to zero length. Unlike
// Store, it does not try to reconnect.
bool SqlitePreferenceFile::Checkpoint() {
    if (Access() != StorageAccess::Writable) {
        return false;
    }
    return Run(connection_->db, "PRAGMA wal_checkpoint(TRUNCATE)") == SQLITE_OK;
}

// Runs the upsert for one change, inside the transaction that Store has opened. On failure the
// reason is left in the connection's problem, and Store rolls back.
bool SqlitePreferenceFile::WriteOne(const PreferenceChange& change) {
    Connection& c = *connection_;
    sqlite3_stmt* upsert = c.upsert;
    sqlite3_reset(upsert);
    // The last call's bindings may point at memory that is gone by now, so they are dropped before
    // new ones are set.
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
        // `packed` stays empty for a short text, with compression off, or when the compressor
        // returns nothing; the text is then stored plain.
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
        // This is the length before compression: a 5000-byte text packed into 1200 bytes records
        // 5000, the buffer size DecodeRow needs.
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

// Renames the files named by the store's path plus each suffix, and logs the outcome. False means
// they could not be moved, and callers then stop trying. The list must not be empty, since its
// first entry is read below.
bool SqlitePreferenceFile::MoveAside(const std::string& problem, const std::vector<std::string>& suffixes) {
    const std::string path = FilePath();
    const MoveResult moved = MoveStoreAside(path, suffixes);
    if (!moved.aside) {
        Report(path + " cannot be used (" + problem + ") nor moved aside (" + moved.error + ")");
        return false;
    }
    // An empty suffix stands for the database file itself, so its saved values are out of use from
    // here on. Otherwise just companion names were moved.
    if (suffixes.front().empty()) {
        Report(path + " could not be read (" + problem + "); moved aside to " + *moved.aside +
               "; starting with no saved preferences");
        return true;
    }
    std::string names;
    for (const std::string& suffix : suffixes) {
        names += (names.empty() ? "" : ", ") + *moved.aside + suffix;
    }
    Report(path + " could not be used (" + problem + "); moved aside to " + names +
           "; the store itself is kept");
    return true;
}

// Logs a change of access level. It reads the level from connection_, so callers must update that
// first.
void SqlitePreferenceFile::ReportAccess(const std::string& problem) {
    const StorageAccess access = Access();
    // Each failed Store can lead here again; comparing with the last reported level keeps the log
    // from repeating the same line.
    if (access == reported_) {
        return;
    }
    reported_ = access;
    switch (access) {
    case StorageAccess::Writable:
        Report(FilePath() + " can be written again");
        break;
    case StorageAccess::ReadOnly:
        Report("cannot write " + FilePath() + " (" + problem +
               "); the saved pictures are read from it, but nothing new is kept until it can be written");
        break;
    case StorageAccess::Unavailable:
        Report("cannot open " + FilePath() + " (" + problem +
               "); preferences are kept in memory only until it can be written");
        break;
    }
}

// The log is optional: with a null log_, messages are dropped.
void SqlitePreferenceFile::Report(std::string_view message) const {
    if (log_ != nullptr) {
        log_->Warning("preferences: " + std::string(message));
    }
}

} // namespace quillory
