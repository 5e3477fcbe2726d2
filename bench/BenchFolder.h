// A store folder on the same disk as the build, so flushes really reach a disk; named after the
// process and removed when done.
#pragma once

#include <filesystem>
#include <string>
#include <unistd.h>

#include "backend/services/SqlitePreferenceFile.h"

namespace quillory::bench {

class BenchFolder {
public:
    // `name` tells apart the folders one benchmark keeps at once.
    explicit BenchFolder(const std::string& name = {})
        : path_(std::filesystem::current_path() / ("bench-store-" + std::to_string(::getpid()) + name)) {
        std::filesystem::remove_all(path_);
    }
    ~BenchFolder() { std::filesystem::remove_all(path_); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
    BenchFolder(BenchFolder&&) = delete;
    BenchFolder& operator=(BenchFolder&&) = delete;
    std::string Path() const { return path_.string(); }
    uintmax_t DatabaseBytes() const {
        return std::filesystem::file_size(path_ / SqlitePreferenceFile::kFileName);
    }

private:
    std::filesystem::path path_;
};

} // namespace quillory::bench
