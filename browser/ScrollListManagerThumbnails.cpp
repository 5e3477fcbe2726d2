// Tile thumbnails from the stored pictures, kept in the class's cache for the whole run, and the
// hand-over to the board when a tile is clicked. Only the picture that was open last is decoded
// again at every set-up: the board may have changed it; every other one is read once a run.
// A tile reads the small thumbnail stored beside its record; only when there is none of the
// record's last save is the record read, reduced on a worker, and the thumbnail made of it stored.
// Values are read here, on the main thread (the preference store is not thread-safe), a few at a
// time; decoding runs as background work, and its completion makes the thumbnail on the main
// thread and reads the next one.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <string>
#include <utility>

#include "board/ColoringBookManager.h"
#include "browser/ScrollListManager.h"
#include "pixels/PictureRecord.h"
#include "platform/Services.h"
#include "platform/SoundEffects.h"

namespace quillory {

namespace {

constexpr std::string_view kPaintScene = "PaintScene";
constexpr float kThumbnailPixelsPerUnit = 100.0f;

size_t RgbaBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// What a worker makes of a tile's value: the thumbnail's pixels (none when the value is no picture
// of the carousel's size) and, when they were made from the whole record, the thumbnail record to
// store for the next visits.
struct Decoded {
    std::vector<uint8_t> pixels;
    std::string madeThumbnail;
};

// Runs on a worker. `width` x `height` is the canvas the record holds.
Decoded DecodeStored(std::string_view value, ThumbnailSource source, int saves, int width, int height) {
    Decoded decoded;
    decoded.pixels.resize(RgbaBytes(ThumbnailSide(width), ThumbnailSide(height)));
    if (source == ThumbnailSource::Stored) {
        if (!DecodeThumbnailRecord(value, saves, decoded.pixels)) {
            decoded.pixels.clear();
        }
        return decoded;
    }
    std::vector<uint8_t> canvas(RgbaBytes(width, height));
    if (!DecodePictureRecord(value, canvas)) {
        decoded.pixels.clear();
        return decoded;
    }
    ReduceToThumbnail({canvas, width, height}, decoded.pixels);
    decoded.madeThumbnail = EncodeThumbnailRecord(decoded.pixels, saves);
    return decoded;
}

// A reduced thumbnail keeps the sprite's size in world units: fewer pixels to the unit.
std::shared_ptr<Sprite> MakeThumbnail(std::vector<uint8_t> pixels, int width, int height) {
    auto texture =
        std::make_shared<Texture>(width, height, std::move(pixels), PixelFormat::Rgba8, Mipmaps::None);
    texture->SetFilter(FilterMode::Point);
    texture->SetWrap(WrapMode::Clamp);
    texture->Commit();
    auto sprite = Sprite::Whole(std::move(texture), {0.0f, 0.0f});
    sprite->pixelsPerUnit = kThumbnailPixelsPerUnit / static_cast<float>(kThumbnailReduction);
    return sprite;
}

} // namespace

std::string ScrollListManager::PictureKey(int index) const {
    return saveIndexString + std::to_string(index);
}

void ScrollListManager::LoadAllTexture() {
    recordsToRead.clear();
    for (const int i : TilesNearestFirst()) {
        const std::string key = PictureKey(i);
        const bool update = key == ColoringBookManager::ID;
        if (auto* image = Owner().Child(i).Get<UiImage>()) {
            image->sprite = LoadImage(key, update); // none: the tile shows no thumbnail (yet)
        }
    }
    for (int i = 0; i < kRecordsInFlight; ++i) {
        ReadNextRecord();
    }
}

std::vector<int> ScrollListManager::TilesNearestFirst() const {
    std::vector<int> tiles(static_cast<size_t>(Owner().ChildCount()));
    std::iota(tiles.begin(), tiles.end(), 0);
    std::stable_sort(tiles.begin(), tiles.end(), [this](int a, int b) {
        return std::abs(a - currentCharacter) < std::abs(b - currentCharacter);
    });
    return tiles;
}

std::shared_ptr<Sprite> ScrollListManager::LoadImage(std::string_view key, bool update) {
    const TextureDictionary& cache = *ThumbnailCache();
    const auto found = cache.find(key);
    std::shared_ptr<Sprite> cached = found != cache.end() ? found->second : nullptr;
    if (cached != nullptr && !update) {
        return cached; // nothing is read from the store
    }
    const PreferenceStore& preferences = *Platform().preferences;
    if (!preferences.HasKey(key)) {
        return nullptr; // an older cached thumbnail for the key stays in the cache
    }
    recordsToRead.emplace_back(key);
    return cached; // until the decode arrives: the thumbnail from before, or none
}

void ScrollListManager::ReadNextRecord() {
    const PreferenceStore& preferences = *Platform().preferences;
    while (!recordsToRead.empty()) {
        std::string key = std::move(recordsToRead.front());
        recordsToRead.pop_front();
        if (!preferences.HasKey(key)) {
            continue;
        }
        // A thumbnail made before the last save is outdated: the record is read instead.
        const int saves = preferences.GetInt(SavesKeyOf(key), 0);
        if (const std::string thumbnailKey = ThumbnailKeyOf(key); preferences.HasKey(thumbnailKey)) {
            std::string thumbnail = preferences.GetString(thumbnailKey);
            if (IsThumbnailOf(thumbnail, saves)) {
                DecodeThumbnail(std::move(key), std::move(thumbnail), saves, ThumbnailSource::Stored);
                return;
            }
        }
        // Read before the key is moved from: the order arguments are evaluated in is the
        // compiler's (GCC goes right to left, clang left to right and read an empty key).
        std::string record = preferences.GetString(key);
        DecodeThumbnail(std::move(key), std::move(record), saves, ThumbnailSource::Record);
        return;
    }
}

void ScrollListManager::DecodeThumbnail(std::string key, std::string value, int saves,
                                        ThumbnailSource source) {
    auto decode = [value = std::move(value), source, saves, width = texWidth, height = texHeight] {
        return DecodeStored(value, source, saves, width, height);
    };
    // The completion may run after this carousel is gone: it reaches the class's cache through its
    // static slot and the tiles only through a live token.
    auto deliver = [this, key = std::move(key), life = std::weak_ptr<const bool>(lifeToken),
                    cache = &ThumbnailCache(), services = &Platform(), width = texWidth,
                    height = texHeight](Decoded decoded) {
        std::shared_ptr<Sprite> sprite;
        if (decoded.pixels.empty()) {
            if (services->log != nullptr) {
                services->log->Warning("the stored picture '" + key + "' is not a " + std::to_string(width) +
                                       " x " + std::to_string(height) +
                                       " picture; its tile shows no thumbnail");
            }
        } else {
            sprite = MakeThumbnail(std::move(decoded.pixels), ThumbnailSide(width), ThumbnailSide(height));
            if (*cache != nullptr) {
                (*cache)->insert_or_assign(key, sprite);
            }
        }
        // Made from the record: kept for the next visits, with whichever flush comes next.
        if (!decoded.madeThumbnail.empty() && services->preferences != nullptr) {
            services->preferences->SetString(ThumbnailKeyOf(key), std::move(decoded.madeThumbnail));
        }
        if (!life.expired() && Owner().IsAlive()) {
            ShowThumbnail(key, sprite);
            ReadNextRecord();
        }
    };
    PostForResult(Platform().work, std::move(decode), std::move(deliver));
}

void ScrollListManager::ShowThumbnail(std::string_view key, const std::shared_ptr<Sprite>& sprite) const {
    for (int i = 0; i < Owner().ChildCount(); ++i) {
        SceneObject& tile = Owner().Child(i);
        if (tile.IsAlive() && PictureKey(i) == key) {
            if (auto* image = tile.Get<UiImage>()) {
                image->sprite = sprite;
            }
        }
    }
}

void ScrollListManager::ForgetThumbnail(std::string_view key) {
    if (const std::unique_ptr<TextureDictionary>& cache = ThumbnailCache(); cache != nullptr) {
        if (const auto found = cache->find(key); found != cache->end()) {
            cache->erase(found);
        }
    }
    ShowThumbnail(key, nullptr);
}

void ScrollListManager::PlayClickSound() const {
    PlayInterfaceSound(InterfaceSound::Click);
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
