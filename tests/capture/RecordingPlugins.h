// Test stand-ins for the device services the capture uses. Every one writes what it was asked into
// one shared list of lines, so a test can check the order across them; each also keeps the details.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/App.h"
#include "platform/Calendar.h"
#include "platform/Files.h"
#include "platform/Gallery.h"
#include "platform/Permissions.h"
#include "platform/Share.h"

namespace quillory::testing {

using CallLines = std::vector<std::string>;

class RecordingPermissions : public PermissionService {
public:
    explicit RecordingPermissions(CallLines& lines) : lines_(lines) {}

    std::vector<PermissionResult> Check(std::span<const std::string_view> names) override {
        return Answer("check", names);
    }
    PermissionResult CheckOne(std::string_view name) override { return Answer("check", {&name, 1})[0]; }
    std::vector<PermissionResult> Request(std::span<const std::string_view> names) override {
        return Answer("request", names);
    }
    PermissionResult RequestOne(std::string_view name) override { return Answer("request", {&name, 1})[0]; }
    void OpenAppSettings() override { lines_.emplace_back("open settings"); }

    // Answers by name; a name not listed gets `otherwise`.
    std::map<std::string, PermissionResult, std::less<>> answers;
    PermissionResult otherwise = PermissionResult::Granted;
    std::vector<std::string> asked; // "request NAME" or "check NAME", one line per name

private:
    std::vector<PermissionResult> Answer(const char* kind, std::span<const std::string_view> names) {
        std::string line = kind;
        std::vector<PermissionResult> results;
        for (std::string_view name : names) {
            asked.push_back(std::string(kind) + " " + std::string(name));
            line += " " + std::string(name);
            const auto found = answers.find(name);
            results.push_back(found != answers.end() ? found->second : otherwise);
        }
        lines_.push_back(line);
        return results;
    }
    CallLines& lines_;
};

class RecordingGallery : public GalleryService {
public:
    explicit RecordingGallery(CallLines& lines) : lines_(lines) {}
    void SaveImage(std::span<const uint8_t> encodedImage, std::string_view album,
                   std::string_view fileName) override {
        lines_.push_back("gallery album=" + std::string(album) + " name=" + std::string(fileName));
        images.emplace_back(encodedImage.begin(), encodedImage.end());
    }
    std::vector<std::vector<uint8_t>> images;

private:
    CallLines& lines_;
};

class RecordingShareSheet : public ShareSheet {
public:
    explicit RecordingShareSheet(CallLines& lines) : lines_(lines) {}
    void Open(const ShareRequest& request) override {
        std::string line = "share";
        for (const SharedFile& file : request.Files()) {
            line += " file=" + file.path + (file.mimeType.empty() ? "" : " mime=" + file.mimeType);
        }
        lines_.push_back(line + " subject=" + request.Subject() + " text=" + request.Text());
    }

private:
    CallLines& lines_;
};

// Keeps written files in memory; can be told to fail every write with a reason.
class RecordingFiles : public FileSystem {
public:
    explicit RecordingFiles(CallLines& lines) : lines_(lines) {}
    FileWriteResult WriteWholeFile(std::string_view path, std::span<const uint8_t> bytes) override {
        lines_.push_back("write " + std::string(path));
        if (failure) {
            return {false, *failure};
        }
        files[std::string(path)] = {bytes.begin(), bytes.end()};
        return {true, {}};
    }
    // Taken by a file written or planted in `files`; asking is not a call the tests order.
    bool Exists(std::string_view path) const override { return files.contains(std::string(path)); }
    // Unlike a text join, the platform's join is marked, so a test sees which one was used.
    std::string JoinPath(std::string_view folder, std::string_view name) const override {
        return std::string(folder) + "/(joined)/" + std::string(name);
    }
    std::map<std::string, std::vector<uint8_t>> files;
    std::optional<std::string> failure;

private:
    CallLines& lines_;
};

class FixedCalendar : public Calendar {
public:
    LocalDate Today() const override { return date; }
    LocalDate date{2024, 3, 5};
};

class TestApp : public AppServices {
public:
    TestApp(int width, int height, PlatformKind kind) : width_(width), height_(height), kind_(kind) {}
    int ScreenWidth() const override { return width_; }
    int ScreenHeight() const override { return height_; }
    void Quit() override {}
    void OpenUrl(std::string_view url) override { (void)url; }
    std::string PersistentDataFolder() const override { return dataFolder; }
    std::string TemporaryCacheFolder() const override { return cacheFolder; }
    PlatformKind Kind() const override { return kind_; }

    std::string dataFolder = "/data";
    std::string cacheFolder = "/cache";

private:
    int width_;
    int height_;
    PlatformKind kind_;
};

} // namespace quillory::testing
