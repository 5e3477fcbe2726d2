// The stored picture: the canvas as a tagged record under the picture key and the count of its
// saves beside it, written together by the home button and the autosave, and read once when the
// board is set up. Records in the Base64 form of earlier versions still open.
#include "board/ColoringBookManager.h"
#include "board/PictureEntries.h"
#include "pixels/PictureRecord.h"
#include "platform/Services.h"

namespace quillory {

namespace {

void CountSave(PreferenceStore& preferences, std::string_view key) {
    const std::string saves = SavesKeyOf(key);
    preferences.SetInt(saves, NextSaves(preferences.GetInt(saves, 0)));
}

} // namespace

void SetPictureEntries(PreferenceStore& preferences, std::string_view key, ConstPictureView canvas) {
    preferences.SetString(key, EncodePictureRecord(canvas.bytes.first(canvas.ByteCount())));
    CountSave(preferences, key);
}

void ClearPictureEntries(PreferenceStore& preferences, std::string_view key) {
    preferences.SetString(key, {});
    CountSave(preferences, key);
}

void ColoringBookManager::SaveImage(const std::string& key) {
    PreferenceStore& preferences = *Platform().preferences;
    SetPictureEntries(preferences, key, ConstPictureView{pixels, CanvasWidth(), CanvasHeight()});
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
    // A record that is not one, or not exactly this canvas's size, would read past the canvas: it
    // counts as no record and stays stored untouched until the next save replaces it.
    const std::string record = preferences.GetString(key);
    std::vector<uint8_t> bytes(CanvasBytes());
    if (!DecodePictureRecord(record, bytes)) {
        Platform().log->Warning("the stored picture '" + key + "' does not fit this canvas; starting white");
        return std::nullopt;
    }
    return bytes;
}

} // namespace quillory
