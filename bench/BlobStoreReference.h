// The reference a picture save is measured against: the raw canvas compressed with the same zstd
// compressor and upserted as a blob into one SQLite table, in one transaction, with the store's
// durability (WAL, synchronous=FULL). No text form, no cache, no thumbnail: the least a durable
// save of the canvas can cost on this disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <sqlite3.h>
#include <string>

#include "backend/services/ZstdCompressor.h"

namespace quillory::bench {

class BlobStoreReference {
public:
    explicit BlobStoreReference(const std::string& folder) {
        std::filesystem::create_directories(folder);
        const std::string path = folder + "/reference.db";
        sqlite3_open(path.c_str(), &db_);
        for (const char* sql : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL",
                                "CREATE TABLE IF NOT EXISTS pictures (key TEXT PRIMARY KEY NOT NULL,"
                                " value BLOB NOT NULL, size INTEGER NOT NULL)"}) {
            sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
        }
        sqlite3_prepare_v2(db_,
                           "INSERT INTO pictures (key, value, size) VALUES (?1, ?2, ?3)"
                           " ON CONFLICT (key) DO UPDATE SET value = excluded.value, size = excluded.size",
                           -1, &upsert_, nullptr);
    }
    ~BlobStoreReference() {
        sqlite3_finalize(upsert_);
        sqlite3_close_v2(db_);
    }
    BlobStoreReference(const BlobStoreReference&) = delete;
    BlobStoreReference& operator=(const BlobStoreReference&) = delete;
    BlobStoreReference(BlobStoreReference&&) = delete;
    BlobStoreReference& operator=(BlobStoreReference&&) = delete;

    // True when the canvas is durably stored under `key`.
    bool Save(const std::string& key, std::span<const uint8_t> canvas) {
        const std::vector<uint8_t> packed = zstd_.Compress(canvas);
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
            return false;
        }
        sqlite3_bind_text(upsert_, 1, key.c_str(), int(key.size()), SQLITE_STATIC);
        sqlite3_bind_blob64(upsert_, 2, packed.data(), packed.size(), SQLITE_STATIC);
        sqlite3_bind_int64(upsert_, 3, sqlite3_int64(canvas.size()));
        const bool written = sqlite3_step(upsert_) == SQLITE_DONE;
        sqlite3_reset(upsert_);
        return sqlite3_exec(db_, written ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK &&
               written;
    }

private:
    ZstdCompressor zstd_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

} // namespace quillory::bench
