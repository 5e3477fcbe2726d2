// Tile thumbnails from the stored pictures, kept in the class's cache for the whole run, and the
// hand-over to the board when a tile is clicked. Only the picture that was open last is decoded
// again at every set-up: the board may have changed it; every other record is read once a run.
#include <string>

#include "board/Base64.h"
#include "board/ColoringBookManager.h"
#include "browser/ScrollListManager.h"
#include "platform/Services.h"
#include "shell/MusicController.h"

namespace quillory {

namespace {

constexpr std::string_view kPaintScene = "PaintScene";

} // namespace

std::string ScrollListManager::PictureKey(int index) const {
    return saveIndexString + std::to_string(index);
}

void ScrollListManager::LoadAllTexture() {
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        const std::string key = PictureKey(i);
        const bool update = key == ColoringBookManager::ID;
        if (auto* image = Owner().Child(i).Get<UiImage>()) {
            image->sprite = LoadImage(key, update); // none: the tile shows no thumbnail
        }
    }
}

std::shared_ptr<Sprite> ScrollListManager::LoadImage(std::string_view key, bool update) {
    TextureDictionary& cache = *ThumbnailCache();
    if (!update) {
        if (const auto found = cache.find(key); found != cache.end()) {
            return found->second;
        }
    }
    const PreferenceStore& preferences = *Platform().preferences;
    if (!preferences.HasKey(key)) {
        return nullptr; // an older cached thumbnail for the key stays
    }
    std::shared_ptr<Sprite> sprite = DecodeThumbnail(key, preferences.GetString(key));
    if (sprite != nullptr) {
        cache.insert_or_assign(std::string(key), sprite);
    }
    return sprite;
}

std::shared_ptr<Sprite> ScrollListManager::DecodeThumbnail(std::string_view key,
                                                           std::string_view record) const {
    auto texture = std::make_shared<Texture>(texWidth, texHeight, PixelFormat::Rgba8, Mipmaps::None);
    // Decoded straight into the texture; a record of any other size would read past its end or
    // leave part of the thumbnail unset, so it shows no thumbnail instead.
    if (DecodedBase64Size(record) != texture->Bytes().size() || !DecodeBase64Into(record, texture->Bytes())) {
        if (Platform().log != nullptr) {
            Platform().log->Warning("the stored picture '" + std::string(key) + "' is not a " +
                                    std::to_string(texWidth) + " x " + std::to_string(texHeight) +
                                    " picture; its tile shows no thumbnail");
        }
        return nullptr;
    }
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    texture->Commit();
    auto sprite = Sprite::Whole(std::move(texture), {0.0f, 0.0f});
    sprite->pixelsPerUnit = 100.0f;
    return sprite;
}

void ScrollListManager::PlayClickSound() const {
    const MusicController* music = MusicController::USE;
    if (music != nullptr && music->soundSource != nullptr && music->clickSound != nullptr) {
        music->soundSource->PlayOneShot(*music->clickSound);
    }
}

void ScrollListManager::LoadGame(int index) {
    PlayClickSound();
    PreferenceStore& preferences = *Platform().preferences;
    preferences.SetInt(saveIndexString, index);
    preferences.Flush(); // on failure the entry stays in memory and goes out with the next flush
    // A tile with objects of its own carries an outline picture; a bare tile is a blank sheet.
    const bool outlined = Owner().Child(index).ChildCount() > 0;
    ColoringBookManager::maskTexIndex = outlined ? index : -1;
    ColoringBookManager::ID = PictureKey(index);
    Platform().scenes->LoadScene(kPaintScene);
}

} // namespace quillory
