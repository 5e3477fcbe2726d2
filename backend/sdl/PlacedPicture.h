// A texture's rectangle as SDL's software renderer places it on the screen for a mirrored copy:
// the chosen texels scaled to the screen rectangle (nearest texel or bilinear), mirrored, in the
// pixel format the renderer blits from. The renderer makes that picture again for every copy; kept here
// between frames, a frame only blits it, and a change of a few texture rows makes again only the rows that
// show them. Made by SDL's own scaler and blitted by SDL's own blitter, so the pixels are the ones
// the renderer's copy gives.
#pragma once

#include <memory>
#include <vector>

#include "backend/sdl/SdlTextureCache.h"
#include "platform/Graphics.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Surface;
struct SDL_Texture;

namespace quillory {

enum class Mirror { None, Rows, Columns, Both };

// Which picture: the texture, the texels it shows, the screen size, the mirroring.
struct Placement {
    std::weak_ptr<Texture> texture;
    RectInt source{}; // texels, row 0 the texture's first
    int width = 0;
    int height = 0;
    Mirror mirror = Mirror::None;
    FilterMode filter = FilterMode::Point;

    bool SameAs(const Placement& other) const;
};

class PlacedPicture {
public:
    PlacedPicture() = default;
    ~PlacedPicture();
    PlacedPicture(const PlacedPicture&) = delete;
    PlacedPicture& operator=(const PlacedPicture&) = delete;
    PlacedPicture(PlacedPicture&&) = delete;
    PlacedPicture& operator=(PlacedPicture&&) = delete;

    // Makes the whole picture from what the SDL texture holds. False when SDL fails.
    bool Make(SDL_Texture* texture, const Placement& placement, uint64_t version);
    // A bilinear picture mixes neighbouring texels: it is only ever made whole.
    bool Partly() const { return placement_.filter == FilterMode::Point; }
    // Makes again the rows that show texture rows `changed`; gives those rows (top first).
    // Only for a picture made Partly.
    RowRange Update(SDL_Texture* texture, RowRange changed, uint64_t version);
    // The picture's rows that show texture rows `changed` (top first).
    RowRange RowsShowing(RowRange changed) const;
    // Blits it onto target at (x, y), top-left, inside clip, as the renderer's copy does.
    void Blit(SDL_Surface* target, int x, int y, const SDL_Rect& clip, SDL_Color tint) const;

    const Placement& Where() const { return placement_; }
    uint64_t Version() const { return version_; }
    bool Used() const { return used_; }
    void SetUsed(bool used) { used_ = used; }

private:
    void CopyRows(const uint8_t* pixels, int pitch, RowRange rows);

    SDL_Surface* surface_ = nullptr;
    Placement placement_;
    uint64_t version_ = 0;
    bool used_ = false;
    std::vector<int> columns_; // the texture column each of the picture's columns shows
    std::vector<int> rows_;    // the texture row each of the picture's rows shows
};

} // namespace quillory
