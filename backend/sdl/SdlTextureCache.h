// One SDL texture for each engine Texture that a frame draws. An SDL texture is made when its
// Texture is first seen (or changed size or format), refreshed only when the Texture's version
// moved and then only in the committed rows, and destroyed once the Texture itself is gone.
// RGBA textures are streaming ones, so the drawer can read back what SDL holds (the committed
// bytes, not the Texture's own, which may be ahead of them); the rows each frame refreshed are
// kept for the drawer to redraw just those.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/Graphics.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace quillory {

// Rows [first, end) of a picture.
struct RowRange {
    int first = 0;
    int end = 0;

    bool Empty() const { return end <= first; }
    RowRange Union(RowRange other) const {
        if (Empty()) {
            return other;
        }
        return other.Empty() ? *this : RowRange{std::min(first, other.first), std::max(end, other.end)};
    }
};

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
    // Destroys the SDL textures whose Texture no longer exists, and starts a new frame for
    // ChangedRows.
    void DropExpired();
    // The rows [first, end) of the Texture refreshed by Prepare since the last DropExpired; all
    // of them when its SDL texture was made again, none when it was not prepared.
    RowRange ChangedRows(const Texture* texture) const;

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
        uint64_t changedInFrame = 0;
        RowRange changed;
    };

    bool Matches(const Entry& entry, const std::shared_ptr<Texture>& texture) const;
    bool Create(Entry& entry, const std::shared_ptr<Texture>& texture);
    void Upload(Entry& entry, const Texture& texture, RectInt rows);
    void ApplyFilter(const Entry& entry, const Texture& texture) const;

    SDL_Renderer* renderer_;
    std::unordered_map<const Texture*, Entry> entries_;
    uint64_t uploadedRows_ = 0;
    uint64_t frame_ = 1;
};

} // namespace quillory
