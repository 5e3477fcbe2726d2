// One SDL texture for each engine Texture that a frame draws. An SDL texture is made when its
// Texture is first seen (or changed size or format), refreshed only when the Texture's version
// moved and then only in the committed rows, and destroyed once the Texture itself is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/Graphics.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quillory {

class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;
    SdlTextureCache(SdlTextureCache&&) = delete;
    SdlTextureCache& operator=(SdlTextureCache&&) = delete;

    // The SDL texture showing the Texture's committed bytes, or nullptr if SDL cannot make one.
    SDL_Texture* Prepare(const std::shared_ptr<Texture>& texture);
    // Destroys the SDL textures whose Texture no longer exists.
    void DropExpired();

    size_t Count() const { return entries_.size(); }
    // Pixel rows copied to SDL so far, for tests and benchmarks of the partial upload.
    uint64_t UploadedRows() const { return uploadedRows_; }

private:
    struct Entry {
        std::weak_ptr<Texture> owner;
        SDL_Texture* sdl = nullptr;
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::Rgba8;
        uint64_t version = 0;
    };

    bool Matches(const Entry& entry, const std::shared_ptr<Texture>& texture) const;
    bool Create(Entry& entry, const std::shared_ptr<Texture>& texture);
    void Upload(const Entry& entry, const Texture& texture, RectInt rows);
    void ApplyFilter(const Entry& entry, const Texture& texture) const;

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uploadedRows_ = 0;
};

} // namespace quillory
