/*
 * Keeps a texture's picture scaled, mirrored and ready to blit, so that drawing it again costs one
 * clipped copy. Make builds the surface from the locked texture and records, for each picture row
 * and column, the texel it came from. Update uses those two maps to copy again just the picture
 * rows that show changed texels, and hands back which rows they were. Blit draws the result with a
 * tint. The surface and the maps must always describe the same mirrored layout, so Make has to
 * succeed before the others have a picture to work on.
 */
#include "backend/sdl/PlacedPicture.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>

namespace quillory {

namespace {

bool MirrorsRows(Mirror mirror) {
    return mirror == Mirror::Rows || mirror == Mirror::Both;
}

bool MirrorsColumns(Mirror mirror) {
    return mirror == Mirror::Columns || mirror == Mirror::Both;
}

// Steps by the pitch, which may be more than four bytes times the width.
uint8_t* RowOf(SDL_Surface* surface, int row) {
    return static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(row) * surface->pitch;
}

// The texel SDL's nearest scaler picks for each of `target` pixels from texels [first, first +
// count) of a line of `size`: asked of the scaler itself, on a line of texels holding their own
// index, so the picture's rows made again later match the ones the scaler made.
std::vector<int> ScaledTexels(int size, int first, int count, int target, bool alongColumns) {
    // Left empty when a surface or the blit fails; Make sees the wrong length and gives up the
    // picture.
    std::vector<int> texels;
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, alongColumns ? 1 : size, alongColumns ? size : 1,
                                                       32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, alongColumns ? 1 : target, alongColumns ? target : 1,
                                                     32, SDL_PIXELFORMAT_ARGB8888);
    if (from != nullptr && to != nullptr) {
        const int fromStep = alongColumns ? from->pitch : 4;
        for (int i = 0; i < size; ++i) {
            uint8_t* texel = static_cast<uint8_t*>(from->pixels) + static_cast<ptrdiff_t>(i) * fromStep;
            // The index is split over red and green, which is enough for lines of up to 65536
            // texels: 300 is stored as 44 and 1, and read back below as 44 + 256.
            texel[0] = static_cast<uint8_t>(i & 0xFF);
            texel[1] = static_cast<uint8_t>(i >> 8);
            texel[2] = 0;
            texel[3] = 255;
        }
        // The index bytes must arrive as written, not blended with what the target holds.
        SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
        SDL_Rect source = alongColumns ? SDL_Rect{0, first, 1, count} : SDL_Rect{first, 0, count, 1};
        SDL_Rect place{0, 0, to->w, to->h};
        if (SDL_BlitScaled(from, &source, to, &place) == 0) {
            const int toStep = alongColumns ? to->pitch : 4;
            for (int j = 0; j < target; ++j) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, static_cast<uint8_t*>(to->pixels) + static_cast<ptrdiff_t>(j) * toStep,
                            4);
                // In an ARGB8888 word red sits at bit 16 and green at bit 8, so the low byte of
                // the index comes from the first and the high byte from the second.
                texels.push_back(static_cast<int>(((pixel >> 16) & 0xFF) | (((pixel >> 8) & 0xFF) << 8)));
            }
        }
    }
    SDL_FreeSurface(from);
    SDL_FreeSurface(to);
    return texels;
}

// The texels scaled into `surface_`'s size and format, as the renderer's scaler does it.
bool ScaleInto(SDL_Surface* texels, const Placement& placement, SDL_Surface* placed) {
    // Alpha has to be copied along with the colour. Blended onto the empty surface, a red of 200
    // at alpha 128 would come out near 100, and Blit would then apply the alpha a second time.
    SDL_SetSurfaceBlendMode(texels, SDL_BLENDMODE_NONE);
    SDL_Rect from{placement.source.x, placement.source.y, placement.source.width, placement.source.height};
    SDL_Rect to{0, 0, placement.width, placement.height};
    const bool sameSize = from.w == to.w && from.h == to.h;
    if (placement.filter == FilterMode::Point || sameSize) {
        return SDL_BlitScaled(texels, &from, placed, &to) == 0;
    }
    // Bilinear between formats: stretched in the texels' format, then converted.
    SDL_Surface* stretched =
        SDL_CreateRGBSurfaceWithFormat(0, placement.width, placement.height, 32, texels->format->format);
    bool made = stretched != nullptr && SDL_SoftStretchLinear(texels, &from, stretched, nullptr) == 0;
    if (made) {
        SDL_SetSurfaceBlendMode(stretched, SDL_BLENDMODE_NONE);
        made = SDL_BlitSurface(stretched, nullptr, placed, &to) == 0;
    }
    SDL_FreeSurface(stretched);
    return made;
}

// Works on pixels of four bytes, which both formats made in Make have.
void MirrorInPlace(SDL_Surface* surface, Mirror mirror) {
    const size_t rowBytes = static_cast<size_t>(surface->w) * 4;
    if (MirrorsRows(mirror)) {
        std::vector<uint8_t> spare(rowBytes);
        // The two ends meet in the middle: with 5 rows, 0 swaps with 4 and 1 with 3, while row 2
        // stays.
        for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom) {
            std::memcpy(spare.data(), RowOf(surface, top), rowBytes);
            std::memcpy(RowOf(surface, top), RowOf(surface, bottom), rowBytes);
            std::memcpy(RowOf(surface, bottom), spare.data(), rowBytes);
        }
    }
    if (MirrorsColumns(mirror)) {
        for (int row = 0; row < surface->h; ++row) {
            auto* first = reinterpret_cast<Uint32*>(RowOf(surface, row));
            std::reverse(first, first + surface->w);
        }
    }
}

} // namespace

// Ownership is compared instead of addresses, so a new texture that lands at a freed one's address
// does not match. The expired check also keeps two empty references from counting as the same
// texture.
bool Placement::SameAs(const Placement& other) const {
    const bool sameTexture =
        !texture.owner_before(other.texture) && !other.texture.owner_before(texture) && !texture.expired();
    return sameTexture && source.x == other.source.x && source.y == other.source.y &&
           source.width == other.source.width && source.height == other.source.height &&
           width == other.width && height == other.height && mirror == other.mirror && filter == other.filter;
}

PlacedPicture::~PlacedPicture() {
    SDL_FreeSurface(surface_);
}

// The old picture goes first, so a failure at any step leaves no surface and Blit draws nothing.
// The texture must be one SDL can lock, which means streaming access.
bool PlacedPicture::Make(SDL_Texture* texture, const Placement& placement, uint64_t version) {
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
    placement_ = placement;
    Uint32 format = 0;
    int width = 0;
    int height = 0;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &width, &height) != 0 ||
        SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        return false;
    }
    const RectInt& source = placement.source;
    // The renderer converts and scales unless the whole texture shows at its own size.
    const bool asIs = source.x == 0 && source.y == 0 && source.width == width && source.height == height &&
                      placement.width == width && placement.height == height;
    // This surface only borrows the locked pixels, so it is used and freed before the texture is
    // unlocked.
    SDL_Surface* texels = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, placement.width, placement.height, 32,
                                              asIs ? format : Uint32{SDL_PIXELFORMAT_ARGB8888});
    bool made = texels != nullptr && surface_ != nullptr && ScaleInto(texels, placement, surface_);
    SDL_FreeSurface(texels);
    SDL_UnlockTexture(texture);
    // Both maps are made in the texture's order, before any mirroring.
    columns_ = ScaledTexels(width, source.x, source.width, placement.width, false);
    rows_ = ScaledTexels(height, source.y, source.height, placement.height, true);
    made = made && columns_.size() == static_cast<size_t>(placement.width) &&
           rows_.size() == static_cast<size_t>(placement.height);
    if (!made) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return false;
    }
    // The pixels and the maps are turned over together. If only one were, Update would write fresh
    // texels into the opposite rows or columns.
    MirrorInPlace(surface_, placement.mirror);
    if (MirrorsColumns(placement.mirror)) {
        std::reverse(columns_.begin(), columns_.end());
    }
    if (MirrorsRows(placement.mirror)) {
        std::reverse(rows_.begin(), rows_.end());
    }
    version_ = version;
    return true;
}

// Two texel rows shown on four picture rows and mirrored give the map 1, 1, 0, 0, so a change to
// texel row 0 yields picture rows 2 up to, but not including, 4. The map runs in one direction, so
// the rows found lie next to each other.
RowRange PlacedPicture::RowsShowing(RowRange changed) const {
    RowRange rows;
    for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
        const int texel = rows_[static_cast<size_t>(row)];
        if (texel >= changed.first && texel < changed.end) {
            rows = rows.Union({row, row + 1});
        }
    }
    return rows;
}

// The returned rows count from the picture's own top, not the frame's.
RowRange PlacedPicture::Update(SDL_Texture* texture, RowRange changed, uint64_t version) {
    const RowRange rows = RowsShowing(changed);
    void* pixels = nullptr;
    int pitch = 0;
    if (!rows.Empty() && surface_ != nullptr && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        CopyRows(static_cast<const uint8_t*>(pixels), pitch, rows);
        SDL_UnlockTexture(texture);
    }
    // The version moves on even when no picture row shows the change and nothing had to be copied.
    version_ = version;
    return rows;
}

// The maps already hold the mirroring, so pixels are written straight to their final place. The
// surface must exist, since its format decides how they are stored.
void PlacedPicture::CopyRows(const uint8_t* pixels, int pitch, RowRange rows) {
    // Texels are R, G, B, A in memory; the picture is either the same or ARGB8888 words.
    const bool asIs = surface_->format->format != SDL_PIXELFORMAT_ARGB8888;
    for (int row = rows.first; row < rows.end; ++row) {
        const uint8_t* line = pixels + static_cast<ptrdiff_t>(rows_[static_cast<size_t>(row)]) * pitch;
        uint8_t* to = RowOf(surface_, row);
        for (size_t x = 0; x < columns_.size(); ++x) {
            const uint8_t* texel = line + static_cast<ptrdiff_t>(columns_[x]) * 4;
            if (asIs) {
                std::memcpy(to + x * 4, texel, 4);
            } else {
                // Built as a number, so the layout is right on either byte order: red 10, green
                // 20, blue 30 at alpha 255 become 0xFF0A141E.
                const Uint32 word = (Uint32{texel[3]} << 24) | (Uint32{texel[0]} << 16) |
                                    (Uint32{texel[1]} << 8) | Uint32{texel[2]};
                std::memcpy(to + x * 4, &word, 4);
            }
        }
    }
}

void PlacedPicture::Blit(SDL_Surface* target, int x, int y, const SDL_Rect& clip, SDL_Color tint) const {
    if (surface_ == nullptr) {
        return;
    }
    // The kept pixels stay untinted and SDL applies the tint while copying, so a new tint needs no
    // new picture. These settings stay on the surface, which is why each call sets them again.
    SDL_SetSurfaceColorMod(surface_, tint.r, tint.g, tint.b);
    SDL_SetSurfaceAlphaMod(surface_, tint.a);
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
    // The clip remains set on the target after the call.
    SDL_SetClipRect(target, &clip);
    // SDL writes the clipped rectangle back into this one, so it is made anew for each blit.
    SDL_Rect place{x, y, surface_->w, surface_->h};
    SDL_BlitSurface(surface_, nullptr, target, &place);
}

} // namespace quillory
