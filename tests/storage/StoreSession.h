// One run of the app's store over a folder, for the storage tests: the SQLite file behind the
// cache that components see, with a log to read and, for the cap's tests, a cap of their own.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "engine/PreferenceCache.h"

namespace quillory::testing {

class StoreSession {
public:
    explicit StoreSession(const std::string& folder, Log* log = nullptr,
                          size_t largestValueBytes = SqlitePreferenceFile::kLargestValueBytes)
        : file_(new SqlitePreferenceFile(
              folder, zstd_, log, SqlitePreferenceFile::Compression::AboveThreshold, largestValueBytes)),
          cache_(std::unique_ptr<PreferenceBacking>(file_)) {}
    PreferenceCache& operator*() { return cache_; }
    PreferenceCache* operator->() { return &cache_; }
    const SqlitePreferenceFile& File() const { return *file_; }

private:
    ZstdCompressor zstd_;
    SqlitePreferenceFile* file_; // owned by the cache
    PreferenceCache cache_;
};

inline std::string AsText(const std::vector<uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

inline std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), std::streamsize(bytes.size()));
}

} // namespace quillory::testing
