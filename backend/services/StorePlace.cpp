#include "backend/services/StorePlace.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace quillory {
namespace {

namespace fs = std::filesystem;

// A write-ahead log or a rollback journal left beside another file would be played into the
// fresh store; the -shm index belongs with them.
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};

std::string TimestampSuffix() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Whether anything at all is at `path`, a dangling link included.
bool Taken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

std::string KindName(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISLNK(mode)) {
        return "a symbolic link";
    }
    return "not a regular file";
}

} // namespace

StorePlace ProbeStorePlace(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return {StorePlace::Kind::Unknown, std::strerror(errno)};
        }
        for (const char* companion : kCompanions) {
            if (Taken(path + companion)) {
                return {StorePlace::Kind::InTheWay,
                        std::string("a ") + companion + " file without its database"};
            }
        }
        return {StorePlace::Kind::Free, {}};
    }
    if (!S_ISREG(info.st_mode)) {
        return {StorePlace::Kind::InTheWay, "it is " + KindName(info.st_mode)};
    }
    for (const char* companion : kCompanions) {
        struct stat beside {};
        if (::lstat((path + companion).c_str(), &beside) == 0 && !S_ISREG(beside.st_mode)) {
            return {StorePlace::Kind::InTheWay,
                    std::string("its ") + companion + " is " + KindName(beside.st_mode)};
        }
    }
    return {StorePlace::Kind::File, {}};
}

MoveResult MoveStoreAside(const std::string& path) {
    const std::string stem = path + ".unreadable-" + TimestampSuffix();
    std::string aside = stem;
    auto anyTaken = [](const std::string& name) {
        bool taken = Taken(name);
        for (const char* companion : kCompanions) {
            taken = taken || Taken(name + companion);
        }
        return taken;
    };
    for (int n = 2; anyTaken(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    // rename() moves a link itself, never what it points to.
    if (Taken(path) && ::rename(path.c_str(), aside.c_str()) != 0) {
        return {std::nullopt, std::strerror(errno)};
    }
    for (const char* companion : kCompanions) {
        if (Taken(path + companion) &&
            ::rename((path + companion).c_str(), (aside + companion).c_str()) != 0) {
            return {std::nullopt, std::string(companion) + ": " + std::strerror(errno)};
        }
    }
    return {aside, {}};
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    constexpr const char* kHex = "0123456789ABCDEF";
    std::error_code ignored;
    for (const char c : fs::absolute(path, ignored).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

} // namespace quillory
