/*
 * Prepare looks up an entry by the Texture's address, makes or remakes its SDL texture when
 * needed, uploads the changed rows and returns the handle, which the cache keeps owning. Upload
 * stamps the entry with the current frame number, and ChangedRows answers from that stamp.
 * DropExpired moves the number on, so it belongs between frames, not between a Prepare and the
 * ChangedRows that asks about it.
 */
#include "backend/sdl/SdlTextureCache.h"

#include <SDL.h>

namespace quillory {

namespace {

// Engine bytes are R, G, B(, A) in memory; RGBA32 names that order whatever the endianness.
Uint32 SdlFormat(PixelFormat format) {
    return format == PixelFormat::Rgba8 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
}

} // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the renderer still exists, because SDL_DestroyRenderer frees the renderer's
// textures itself.
SdlTextureCache::~SdlTextureCache() {
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.sdl);
    }
}

bool SdlTextureCache::Matches(const Entry& entry, const std::shared_ptr<Texture>& texture) const {
    // An expired owner means another Texture now lives at the same address.
    return !entry.owner.expired() && entry.width == texture->Width() && entry.height == texture->Height() &&
           entry.format == texture->Format();
}

SDL_Texture* SdlTextureCache::Prepare(const std::shared_ptr<Texture>& texture) {
    if (texture == nullptr || texture->Width() <= 0 || texture->Height() <= 0) {
        return nullptr;
    }
    // The raw address is only a key; the weak owner in the entry tells whether it still stands for
    // the same Texture.
    auto [it, added] = entries_.try_emplace(texture.get());
    Entry& entry = it->second;
    if (added || !Matches(entry, texture)) {
        if (!Create(entry, texture)) {
            // Drops the entry so that none stays behind with a null SDL texture; the next Prepare
            // then tries again.
            entries_.erase(it);
            return nullptr;
        }
        // Taken only to clear them, or the next version change would send these rows a second
        // time.
        texture->TakeDirtyRows(); // the whole picture goes up now
        Upload(entry, *texture, {0, 0, texture->Width(), texture->Height()});
        entry.version = texture->Version();
    } else if (entry.version != texture->Version()) {
        Upload(entry, *texture, texture->TakeDirtyRows());
        entry.version = texture->Version();
    }
    // Neither Matches nor the version check looks at the filter, so it is set on every call.
    ApplyFilter(entry, *texture);
    return entry.sdl;
}

bool SdlTextureCache::Create(Entry& entry, const std::shared_ptr<Texture>& texture) {
    SDL_DestroyTexture(entry.sdl);
    // Clears the destroyed handle before anything can fail.
    entry = {};
    const int access =
        texture->Format() == PixelFormat::Rgba8 ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    SDL_Texture* sdl = SDL_CreateTexture(renderer_, SdlFormat(texture->Format()), access, texture->Width(),
                                         texture->Height());
    if (sdl == nullptr) {
        return false;
    }
    SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
    // Frame 0 means never uploaded, as frame_ starts at 1; the caller uploads and then sets the
    // version.
    entry = {texture, sdl, texture->Width(), texture->Height(), texture->Format(), 0, 0, {}};
    return true;
}

void SdlTextureCache::Upload(Entry& entry, const Texture& texture, RectInt rows) {
    if (rows.height <= 0) {
        return;
    }
    const RowRange range{rows.y, rows.y + rows.height};
    // A second upload in one frame widens the range: rows [10, 14) and then [30, 32) give [10,
    // 32), including the untouched rows between.
    entry.changed = entry.changedInFrame == frame_ ? entry.changed.Union(range) : range;
    entry.changedInFrame = frame_;
    // Row 0 of the engine texture is row 0 of the SDL texture: v = 0 samples it in both.
    const int pitch = texture.Width() * Texture::BytesPerPixel(texture.Format());
    const SDL_Rect area{0, rows.y, texture.Width(), rows.height};
    // Rows are packed without padding, so an RGBA picture 100 wide has a pitch of 400 and row 8
    // starts at byte 3200.
    const uint8_t* first = texture.Bytes().data() + static_cast<size_t>(rows.y) * static_cast<size_t>(pitch);
    SDL_UpdateTexture(entry.sdl, &area, first, pitch);
    uploadedRows_ += static_cast<uint64_t>(rows.height);
}

void SdlTextureCache::ApplyFilter(const Entry& entry, const Texture& texture) const {
    SDL_SetTextureScaleMode(entry.sdl, texture.Filter() == FilterMode::Point ? SDL_ScaleModeNearest
                                                                             : SDL_ScaleModeLinear);
}

RowRange SdlTextureCache::ChangedRows(const Texture* texture) const {
    const auto found = entries_.find(texture);
    if (found == entries_.end() || found->second.changedInFrame != frame_) {
        return {};
    }
    return found->second.changed;
}

void SdlTextureCache::DropExpired() {
    // Makes every earlier stamp stale at once, without visiting the entries to clear their ranges.
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.owner.expired()) {
            SDL_DestroyTexture(it->second.sdl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace quillory
