// Opens whatever store a target left in the scratch folder the way the app does (SqlitePreferenceFile
// under a PreferenceCache) and reads every entry it lists: no value may be larger than the cap, and
// a flush that reports success must be there for the next run to read.
#pragma once

#include <memory>
#include <string>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "engine/PreferenceCache.h"
#include "fuzz/FuzzSupport.h"

namespace quillory::fuzz {

// Small, so that no input can make a run allocate much, and rows around it are easy to reach.
inline constexpr size_t kFuzzValueCap = 64 * 1024;

// The store's backing as the cache sees it, keeping the keys that Open listed so that each can
// be asked for through the cache.
class ListedKeys : public PreferenceBacking {
public:
    ListedKeys(std::unique_ptr<PreferenceBacking> backing, PreferenceIndex& listed)
        : backing_(std::move(backing)), listed_(listed) {}
    PreferenceIndex Open() override {
        listed_ = backing_->Open();
        return listed_;
    }
    std::optional<PreferenceValue> Read(std::string_view key) override { return backing_->Read(key); }
    bool Store(std::span<const PreferenceChange> changes) override { return backing_->Store(changes); }

private:
    std::unique_ptr<PreferenceBacking> backing_;
    PreferenceIndex& listed_;
};

inline std::unique_ptr<PreferenceCache> OpenStore(const std::string& folder, Compressor& compressor,
                                                  PreferenceIndex& listed) {
    return std::make_unique<PreferenceCache>(std::make_unique<ListedKeys>(
        std::make_unique<SqlitePreferenceFile>(
            folder, compressor, nullptr, SqlitePreferenceFile::Compression::AboveThreshold, kFuzzValueCap),
        listed));
}

inline void ReadEveryEntryAndWriteOne(const std::string& folder) {
    ZstdCompressor zstd;
    PreferenceIndex listed;
    {
        const std::unique_ptr<PreferenceCache> store = OpenStore(folder, zstd, listed);
        for (const StoredKey& stored : listed.keys) {
            if (stored.kind == PreferenceKind::String) {
                FUZZ_CHECK(store->GetString(stored.key).size() <= kFuzzValueCap);
            } else {
                store->GetInt(stored.key);
            }
        }
        // Over the compression threshold, so the written row is a zstd frame with its size.
        store->SetString("FuzzWritten", std::string(SqlitePreferenceFile::kCompressAboveBytes * 2, 'q'));
        if (!store->Flush()) {
            return;
        }
    }
    const std::unique_ptr<PreferenceCache> reopened = OpenStore(folder, zstd, listed);
    FUZZ_CHECK(reopened->GetString("FuzzWritten") ==
               std::string(SqlitePreferenceFile::kCompressAboveBytes * 2, 'q'));
}

} // namespace quillory::fuzz
