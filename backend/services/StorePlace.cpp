/*
 * Finds out whether a store can be opened or made at a path, and renames what stands in its way.
 * The probe looks with lstat and changes nothing; the suffixes it lists as blocking have the form
 * the move takes, so they can be handed straight to it. No state is kept between calls, so a
 * probe's answer describes only the moment it was made.
 */
#include "backend/services/StorePlace.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>

namespace quillory {
namespace {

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
    const bool there = ::lstat(path.c_str(), &info) == 0;
    // Only ENOENT shows that the name is free. Another failure, such as ENOTDIR when the folder is
    // really a file, gives Unknown with nothing listed to move.
    if (!there && errno != ENOENT) {
        return {StorePlace::Kind::Unknown, std::strerror(errno), {}};
    }
    if (there && !S_ISREG(info.st_mode)) {
        return {StorePlace::Kind::InTheWay, "it is " + KindName(info.st_mode), kWholeStore};
    }
    // A write-ahead log or a rollback journal without its file, or beside another file, would be
    // played into the fresh store.
    StorePlace place{there ? StorePlace::Kind::File : StorePlace::Kind::Free, {}, {}};
    for (const std::string& suffix : kWholeStore) {
        struct stat beside {};
        if (suffix.empty() || ::lstat((path + suffix).c_str(), &beside) != 0) {
            continue;
        }
        // A regular companion beside a regular file passes: SQLite may need it to recover the last
        // commits.
        if (!there || !S_ISREG(beside.st_mode)) {
            place.what += (place.what.empty() ? "" : ", ") +
                          (there ? "its " + suffix + " is " + KindName(beside.st_mode)
                                 : "a " + suffix + " file without its database");
            place.blocking.push_back(suffix);
        }
    }
    if (!place.blocking.empty()) {
        place.kind = StorePlace::Kind::InTheWay;
    }
    return place;
}

MoveResult MoveStoreAside(const std::string& path, const std::vector<std::string>& suffixes) {
    const std::string stem = path + ".unreadable-" + TimestampSuffix();
    std::string aside = stem;
    auto anyTaken = [](const std::string& name) {
        bool taken = false;
        // Every name of the set is tested even when fewer are to move, because rename() silently
        // replaces an existing file. A second move within the same second finds the stem taken and
        // gets "-2".
        for (const std::string& suffix : kWholeStore) {
            taken = taken || Taken(name + suffix);
        }
        return taken;
    };
    for (int n = 2; anyTaken(aside); ++n) {
        aside = stem + "-" + std::to_string(n);
    }
    for (const std::string& suffix : suffixes) {
        // rename() moves a link itself, never what it points to.
        if (Taken(path + suffix) && ::rename((path + suffix).c_str(), (aside + suffix).c_str()) != 0) {
            return {std::nullopt, (suffix.empty() ? "" : suffix + ": ") + std::strerror(errno)};
        }
    }
    return {aside, {}};
}

std::string ImmutableUri(const std::string& path) {
    std::string uri = "file:";
    constexpr const char* kHex = "0123456789ABCDEF";
    std::error_code ignored;
    for (const char c : std::filesystem::absolute(path, ignored).string()) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
            uri += c;
        } else {
            // A raw ?, # or % would change how SQLite parses the URI. A space, 0x20, gives the
            // digits 2 and 0: %20.
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0xF];
        }
    }
    return uri + "?immutable=1";
}

} // namespace quillory
