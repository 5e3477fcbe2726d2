#include "backend/services/DiskFileSystem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace quillory {

namespace {

constexpr std::string_view kPartSuffix = ".part";

FileWriteResult Failed(int error) {
    return {false, std::strerror(error)};
}

} // namespace

FileWriteResult DiskFileSystem::WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes) {
    const std::string target(path);
    const std::string part = target + std::string(kPartSuffix);
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) {
        return Failed(errno);
    }
    int error = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        error = errno;
    }
    if (std::fflush(file) != 0 && error == 0) {
        error = errno;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(part.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        std::remove(part.c_str());
        return Failed(error);
    }
    return {true, {}};
}

std::string DiskFileSystem::JoinPath(std::string_view folder, std::string_view name) const {
    return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

} // namespace quillory
