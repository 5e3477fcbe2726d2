/*
 * Joins a relative path to the folder, hands the full path to SDL_image or the clip store, and
 * returns nullptr when no asset comes of it. A picture passes through two SDL surfaces, the
 * decoded one and its RGBA32 conversion, and both are freed by the time the texture is returned.
 * Without a clip store a sound file is opened just to learn whether it exists.
 */
#include "backend/sdl/SdlAssetLoader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstring>

namespace quillory {

namespace {

// Copies a decoded RGBA32 surface into a texture, top row last.
void CopyFlipped(const SDL_Surface& surface, Texture& texture) {
    const size_t rowBytes = static_cast<size_t>(surface.w) * 4;
    const auto* pixels = static_cast<const uint8_t*>(surface.pixels);
    std::span<uint8_t> bytes = texture.Bytes();
    for (int row = 0; row < surface.h; ++row) {
        // Surface rows may be padded, so the source steps by pitch and the texture by rowBytes.
        // With three rows, row 0 reads surface row 2 and row 2 reads surface row 0.
        const uint8_t* from =
            pixels + static_cast<size_t>(surface.h - 1 - row) * static_cast<size_t>(surface.pitch);
        std::memcpy(bytes.data() + static_cast<size_t>(row) * rowBytes, from, rowBytes);
    }
}

} // namespace

SdlAssetLoader::SdlAssetLoader(std::string folder, Log* log, ClipStore* clips)
    : folder_(std::move(folder)), log_(log), clips_(clips) {}

std::string SdlAssetLoader::PathOf(std::string_view relativePath) const {
    std::string path = folder_;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += relativePath;
    return path;
}

void SdlAssetLoader::Fail(const std::string& path) {
    if (!firstFailure_) {
        firstFailure_ = path;
    }
}

std::shared_ptr<Texture> SdlAssetLoader::LoadTexture(std::string_view relativePath) {
    const std::string path = PathOf(relativePath);
    SDL_Surface* decoded = IMG_Load(path.c_str());
    if (decoded == nullptr) {
        Fail(path);
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion is a separate surface, so the decoded one is freed here whether or not it
    // worked.
    SDL_FreeSurface(decoded);
    if (rgba == nullptr) {
        Fail(path);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(rgba->w, rgba->h, PixelFormat::Rgba8);
    SDL_LockSurface(rgba);
    CopyFlipped(*rgba, *texture);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    texture->SetFilter(FilterMode::Bilinear);
    texture->Commit();
    return texture;
}

std::shared_ptr<AudioClip> SdlAssetLoader::LoadClip(std::string_view relativePath) {
    const std::string path = PathOf(relativePath);
    if (clips_ != nullptr) {
        const std::optional<int> id = clips_->StoreClip(path);
        if (!id) {
            Fail(path);
            return nullptr;
        }
        return std::make_shared<AudioClip>(AudioClip{std::string(relativePath), *id});
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        Fail(path);
        return nullptr;
    }
    SDL_RWclose(file);
    // insert reports true only for a path not yet in the set, so asking again for the same clip
    // logs nothing.
    if (log_ != nullptr && clipsReported_.insert(path).second) {
        log_->Warning("no sound output to keep the clip; not loaded: " + path);
    }
    return nullptr;
}

} // namespace quillory
