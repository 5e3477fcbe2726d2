// Names, captures, encodes, stores and shares one picture of the screen. SaveForPaint returns a
// staged routine that the caller runs on one of its own objects: it counts and names the capture
// at once, copies the screen at the end of that frame and stores the JPEG on the next one.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "board/PlainEvent.h"
#include "platform/Calendar.h"
#include "platform/Math.h"
#include "platform/Routines.h"
#include "platform/Services.h"

namespace quillory {

class ScreenshotManager {
public:
    ScreenshotManager() = delete;

    static constexpr std::string_view kDefaultAlbum = "MyScreenshots";
    static constexpr std::string_view kCounterKey = "screenShotNumber";
    static constexpr int kJpegQuality = 75;
    static constexpr std::string_view kShareMessage =
        "I drew this painting! ^_^\nDo you like drawing too? Then install Quillory!";

    // The number of the last capture started, kept in the preference store; a write waits for the
    // next flush.
    static int ScreenShotNumber(const PreferenceStore& preferences);
    static void ScreenShotNumber(PreferenceStore& preferences, int value);

    // Raised at the end of a save whose caller asked for it.
    static inline PlainEvent ScreenshotFinishedSaving;

    // rect: the screen area in pixels, origin bottom-left; its size is truncated to whole pixels.
    // On Android the file goes to the cache folder, the gallery (album albumName) and, once the
    // parents' check is passed, the share sheet; elsewhere it goes to the persistent data folder
    // only.
    static Routine SaveForPaint(const Services& platform, RectF rect, std::string fileName,
                                std::string albumName = std::string(kDefaultAlbum), bool callback = false);

    // The number of the capture after `last`: one more, back to 1 after the largest int (or after
    // a counter that is not positive), then past every number whose file is already where the
    // capture would go, so a capture never replaces an earlier one. nullopt when every number is
    // taken.
    static std::optional<int> NextFreeNumber(const Services& platform, std::string_view fileName, int last,
                                             LocalDate date);

    // "MyPicture", 7 and 5 March 2024 give "MyPicture_7_05-03-24.jpg".
    static std::string FileNameFor(std::string_view fileName, int number, LocalDate date);
    // Two-digit day, month and year joined by hyphens: "05-03-24".
    static std::string FormatDate(LocalDate date);

private:
    // A copy of the drawn frame inside rect, its bottom-left corner at texel (0, 0). RGBA, as the
    // frame is read back, so rows are copied whole and the encoder takes them as they are (a JPEG
    // has no alpha: the file is the same as from a 24-bit copy).
    static std::shared_ptr<Texture> CaptureFrame(const Services& platform, RectF rect);
    static std::vector<uint8_t> Encode(const Services& platform, const Texture& capture);
    // Asks the parents' check and opens the share sheet with the file when it is passed.
    static void ShareOnceAllowed(const Services& platform, const std::string& path,
                                 const std::string& subject, const std::string& text);
    // Logs a file that could not be written, with its path and the reason; the save goes on.
    static void WriteFile(const Services& platform, const std::string& path, std::span<const uint8_t> bytes);
};

} // namespace quillory
