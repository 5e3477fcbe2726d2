// The stored picture: the canvas as one line of standard Base64 under the picture key, written by
// the home button and the autosave, and read once when the board is set up.
#include "board/ColoringBookManager.h"
#include "pixels/PictureRecord.h"
#include "platform/Services.h"

namespace quillory {

void ColoringBookManager::SaveImage(const std::string& key) {
    PreferenceStore& preferences = *Platform().preferences;
    preferences.SetString(key, EncodePictureRecord(pixels));
    // Whoever saved (the home button or the autosave), the canvas as it is now is in the store.
    canvasWritten = unsavedChanges = false;
    if (!preferences.Flush()) {
        // The entry stays in memory and goes out with the next flush that succeeds.
        Platform().log->Error("the picture '" + key + "' could not be written to storage yet");
    }
}

std::optional<std::vector<uint8_t>> ColoringBookManager::LoadImage(const std::string& key) {
    PreferenceStore& preferences = *Platform().preferences;
    if (!preferences.HasKey(key)) {
        return std::nullopt;
    }
    // A record that is not Base64, or not exactly this canvas's size, would read past the canvas:
    // it counts as no record and stays stored untouched until the next save replaces it.
    const std::string record = preferences.GetString(key);
    std::vector<uint8_t> bytes(CanvasBytes());
    if (!DecodePictureRecord(record, bytes)) {
        Platform().log->Warning("the stored picture '" + key + "' does not fit this canvas; starting white");
        return std::nullopt;
    }
    return bytes;
}

} // namespace quillory
