// Store files written row by row with SQLite itself, for tests that need rows the app never
// writes (sizes past the cap, frames that claim more than they hold, other layouts), and zstd
// frames made by hand that declare any size in a few bytes per 128 KiB.
#pragma once

#include <algorithm>
#include <cstdint>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillory::testing {

// The store's table as docs/preferences.md gives it.
inline constexpr std::string_view kStoreTable = "CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL,"
                                                " kind INTEGER NOT NULL, value NOT NULL,"
                                                " encoding INTEGER NOT NULL DEFAULT 0,"
                                                " size INTEGER NOT NULL DEFAULT 0)";

struct RawRow {
    std::string key;
    int kind = 1;
    std::variant<int64_t, std::string, std::vector<uint8_t>> value; // integer, TEXT or BLOB
    int encoding = 0;
    int64_t size = 0;
};

class RawStoreFile {
public:
    explicit RawStoreFile(const std::string& path)
        : ok_(sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
              SQLITE_OK) {}
    ~RawStoreFile() { sqlite3_close_v2(db_); }
    RawStoreFile(const RawStoreFile&) = delete;
    RawStoreFile& operator=(const RawStoreFile&) = delete;
    RawStoreFile(RawStoreFile&&) = delete;
    RawStoreFile& operator=(RawStoreFile&&) = delete;

    // Runs statements without parameters; the first column of the last row seen is the result.
    std::string Run(std::string_view sql) {
        std::string text;
        const char* rest = sql.data();
        const char* end = sql.data() + sql.size();
        while (ok_ && rest < end) {
            sqlite3_stmt* statement = nullptr;
            ok_ = sqlite3_prepare_v2(db_, rest, int(end - rest), &statement, &rest) == SQLITE_OK;
            int result = SQLITE_ROW;
            while (ok_ && statement != nullptr && (result = sqlite3_step(statement)) == SQLITE_ROW) {
                const auto* column = sqlite3_column_text(statement, 0);
                text = column != nullptr ? reinterpret_cast<const char*>(column) : "";
            }
            ok_ = ok_ && (statement == nullptr || result == SQLITE_DONE);
            sqlite3_finalize(statement);
        }
        return text;
    }

    void Insert(const RawRow& row) {
        sqlite3_stmt* insert = nullptr;
        ok_ = ok_ && sqlite3_prepare_v2(db_, "INSERT INTO preferences VALUES (?1, ?2, ?3, ?4, ?5)", -1,
                                        &insert, nullptr) == SQLITE_OK;
        if (!ok_) {
            return;
        }
        sqlite3_bind_text(insert, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, row.kind);
        if (const auto* number = std::get_if<int64_t>(&row.value)) {
            sqlite3_bind_int64(insert, 3, *number);
        } else if (const auto* text = std::get_if<std::string>(&row.value)) {
            sqlite3_bind_text64(insert, 3, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        } else {
            const auto& blob = std::get<std::vector<uint8_t>>(row.value);
            sqlite3_bind_blob64(insert, 3, blob.data(), blob.size(), SQLITE_TRANSIENT);
        }
        sqlite3_bind_int(insert, 4, row.encoding);
        sqlite3_bind_int64(insert, 5, row.size);
        ok_ = sqlite3_step(insert) == SQLITE_DONE;
        sqlite3_finalize(insert);
    }

    // A store as the app lays it out, in write-ahead mode, holding `rows`.
    static bool WriteStore(const std::string& path, const std::vector<RawRow>& rows) {
        RawStoreFile file(path);
        file.Run("PRAGMA journal_mode = WAL");
        file.Run(kStoreTable);
        for (const RawRow& row : rows) {
            file.Insert(row);
        }
        return file.Ok();
    }

    bool Ok() const { return ok_; }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

// A zstd frame whose content is `count` copies of `byte`, with the size in its header: one RLE
// block (3 bytes of header, the byte) per 128 KiB, so 1 GiB takes 32 KiB.
inline std::vector<uint8_t> RepeatedByteFrame(uint64_t count, uint8_t byte) {
    constexpr uint32_t kBlockBytes = 128 * 1024;
    // Magic number; descriptor: 8-byte content size, a window descriptor, no checksum; a
    // 128 KiB window (exponent 7).
    std::vector<uint8_t> frame = {0x28, 0xB5, 0x2F, 0xFD, 0xC0, 0x38};
    for (int shift = 0; shift < 64; shift += 8) {
        frame.push_back(uint8_t(count >> shift));
    }
    uint64_t left = count;
    do {
        const auto block = uint32_t(std::min<uint64_t>(left, kBlockBytes));
        left -= block;
        const uint32_t header = (block << 3) | (1U << 1) | (left == 0 ? 1U : 0U); // RLE, last?
        frame.insert(frame.end(), {uint8_t(header), uint8_t(header >> 8), uint8_t(header >> 16), byte});
    } while (left > 0);
    return frame;
}

} // namespace quillory::testing
