#include "board/ScreenshotManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>

namespace quillory {

namespace {

void Info(const Services& platform, std::string_view message) {
    if (platform.log != nullptr) {
        platform.log->Info(message);
    }
}

void Warn(const Services& platform, std::string_view message) {
    if (platform.log != nullptr) {
        platform.log->Warning(message);
    }
}

LocalDate Today(const Services& platform) {
    return platform.calendar != nullptr ? platform.calendar->Today() : LocalDate{};
}

bool OnAndroid(const Services& platform) {
    return platform.app != nullptr && platform.app->Kind() == PlatformKind::Android;
}

// Where a capture goes to the gallery and is offered to the share sheet: a device's, or a browser
// page's (its share sheet is the Web Share API or a download).
bool HandsCaptureOn(const Services& platform) {
    return OnAndroid(platform) || (platform.app != nullptr && platform.app->Kind() == PlatformKind::Browser);
}

// Where a capture's file goes: the cache folder on Android and in a browser (the gallery and the share sheet
// take it from there), the persistent data folder elsewhere. Empty without the services to write it.
std::string CapturePath(const Services& platform, bool android, const std::string& name) {
    if (platform.app == nullptr || platform.files == nullptr) {
        return {};
    }
    return android ? platform.files->JoinPath(platform.app->TemporaryCacheFolder(), name)
                   : platform.app->PersistentDataFolder() + "/" + name;
}

} // namespace

int ScreenshotManager::ScreenShotNumber(const PreferenceStore& preferences) {
    return preferences.GetInt(kCounterKey, 0);
}

void ScreenshotManager::ScreenShotNumber(PreferenceStore& preferences, int value) {
    preferences.SetInt(kCounterKey, value);
}

std::string ScreenshotManager::FormatDate(LocalDate date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", date.day % 100, date.month % 100, date.year % 100);
    return text;
}

std::optional<int> ScreenshotManager::NextFreeNumber(const Services& platform, std::string_view fileName,
                                                     int last, LocalDate date) {
    const bool android = HandsCaptureOn(platform);
    int number = last;
    for (int tried = 0; tried < INT_MAX; ++tried) {
        number = number >= 1 && number < INT_MAX ? number + 1 : 1;
        const std::string path = CapturePath(platform, android, FileNameFor(fileName, number, date));
        if (path.empty() || !platform.files->Exists(path)) {
            return number;
        }
    }
    return std::nullopt;
}

std::string ScreenshotManager::FileNameFor(std::string_view fileName, int number, LocalDate date) {
    return std::string(fileName) + "_" + std::to_string(number) + "_" + FormatDate(date) + ".jpg";
}

Routine ScreenshotManager::SaveForPaint(const Services& platform, RectF rect, std::string fileName,
                                        std::string albumName, bool callback) {
    // First step, at once: the number, the name and the message.
    const LocalDate date = Today(platform);
    const int last = platform.preferences != nullptr ? ScreenShotNumber(*platform.preferences) : 0;
    const std::optional<int> number = NextFreeNumber(platform, fileName, last, date);
    if (number && platform.preferences != nullptr) {
        ScreenShotNumber(*platform.preferences, *number);
    }
    const bool android = HandsCaptureOn(platform);
    const std::string screenshotFilename = number ? FileNameFor(fileName, *number, date) : std::string();
    // No path: nothing is written, so no earlier capture can be replaced.
    const std::string path = number ? CapturePath(platform, android, screenshotFilename) : std::string();
    if (number) {
        Info(platform, "Save screenshot " + screenshotFilename);
    } else {
        Warn(platform, "Every capture number has a file already; the picture is not stored");
    }
    const std::string share(kShareMessage);
    if (OnAndroid(platform)) {
        Info(platform, "Android platform detected");
    }
    co_await WaitEndOfFrame{};

    // The end of the frame: everything drawn in it is in the copy.
    std::shared_ptr<Texture> texture = CaptureFrame(platform, rect);
    co_await WaitNextFrame{};

    const std::vector<uint8_t> jpeg = Encode(platform, *texture);
    if (!jpeg.empty() && !path.empty()) {
        WriteFile(platform, path, jpeg);
        if (android) {
            if (platform.gallery != nullptr) {
                platform.gallery->SaveImage(jpeg, albumName, screenshotFilename);
            }
            texture.reset();
            if (platform.share != nullptr) {
                ShareOnceAllowed(platform, path, albumName, share);
            }
        }
    }
    texture.reset();
    if (callback) {
        ScreenshotFinishedSaving.Raise();
    }
}

void ScreenshotManager::ShareOnceAllowed(const Services& platform, const std::string& path,
                                         const std::string& subject, const std::string& text) {
    // Sending the picture to other apps is a grown-up's decision, so the sheet waits for the
    // parents' check; the gallery copy is the child's own and has been made already.
    if (platform.parents == nullptr) {
        Warn(platform, "No parents' check: the picture is not offered to the share sheet");
        return;
    }
    platform.parents->Ask([sheet = platform.share, path, subject, text] {
        sheet->NewRequest().AddFile(path).SetSubject(subject).SetText(text).Share();
    });
}

std::shared_ptr<Texture> ScreenshotManager::CaptureFrame(const Services& platform, RectF rect) {
    // Whole pixels only: the fraction is cut off, never rounded.
    const int width = std::max(0, static_cast<int>(rect.width));
    const int height = std::max(0, static_cast<int>(rect.height));
    auto texture = std::make_shared<Texture>(width, height, PixelFormat::Rgba8, Mipmaps::None);
    const RectInt area{static_cast<int>(rect.x), static_cast<int>(rect.y), width, height};
    if (platform.graphics == nullptr || !platform.graphics->ReadPixels(area, *texture, 0, 0)) {
        Warn(platform, "The drawn frame does not cover the capture rectangle; the picture stays black");
    }
    texture->Commit();
    return texture;
}

std::vector<uint8_t> ScreenshotManager::Encode(const Services& platform, const Texture& capture) {
    std::vector<uint8_t> jpeg;
    if (platform.jpeg != nullptr) {
        jpeg = platform.jpeg->Encode(capture, kJpegQuality);
    }
    if (jpeg.empty()) {
        Warn(platform, "The capture could not be encoded as a JPEG; nothing is stored");
    }
    return jpeg;
}

void ScreenshotManager::WriteFile(const Services& platform, const std::string& path,
                                  std::span<const uint8_t> bytes) {
    const FileWriteResult written = platform.files->WriteWholeFile(path, bytes);
    if (!written) {
        Warn(platform, "Could not write " + path + ": " + written.reason);
    }
}

} // namespace quillory
