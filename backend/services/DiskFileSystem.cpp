#include "backend/services/DiskFileSystem.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace quillory {

namespace {

constexpr std::string_view kPartSuffix = ".part";
constexpr mode_t kOwnerOnly = 0600;

FileWriteResult Failed(int error) {
    return {false, std::strerror(error)};
}

// A part left by a crash, or a link planted under its name, is removed rather than opened, so the
// new bytes never go through a link and the file never keeps an old mode.
int CreatePart(const std::string& part) {
    if (::unlink(part.c_str()) != 0 && errno != ENOENT) {
        return -1;
    }
    const int file = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    // The umask may have taken bits of the mode away; the owner must still be able to write it.
    if (file >= 0 && ::fchmod(file, kOwnerOnly) != 0) {
        const int error = errno;
        ::close(file);
        errno = error;
        return -1;
    }
    return file;
}

// 0, or the reason the bytes did not all reach the file and then the disk.
int WriteAndSync(int file, std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes = bytes.subspan(static_cast<size_t>(written));
    }
    return ::fsync(file) == 0 ? 0 : errno;
}

// The rename is an entry in the folder, which reaches the disk only when the folder is synced. A
// folder that cannot be opened, or a file system that cannot sync one (EINVAL), leaves the file
// written but not that entry proven; only a sync that tried and failed is a failed write.
int SyncFolderOf(const std::string& path) {
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.empty()) {
        folder = ".";
    }
    const int handle = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0) {
        return 0;
    }
    const int error = ::fsync(handle) == 0 || errno == EINVAL ? 0 : errno;
    ::close(handle);
    return error;
}

} // namespace

FileWriteResult DiskFileSystem::WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes) {
    const std::string target(path);
    const std::string part = target + std::string(kPartSuffix);
    const int file = CreatePart(part);
    if (file < 0) {
        return Failed(errno);
    }
    int error = WriteAndSync(file, bytes);
    if (::close(file) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && std::rename(part.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(part.c_str());
        return Failed(error);
    }
    if (const int folderError = SyncFolderOf(target); folderError != 0) {
        return Failed(folderError);
    }
    return {true, {}};
}

bool DiskFileSystem::Exists(std::string_view path) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(std::filesystem::path(path), error));
}

std::string DiskFileSystem::JoinPath(std::string_view folder, std::string_view name) const {
    return (std::filesystem::path(folder) / std::filesystem::path(name)).string();
}

} // namespace quillory
