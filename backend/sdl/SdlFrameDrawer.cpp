/*
 * Turns a DrawList into pixels on surface_ and gets them to the window. Draw skips a frame equal
 * to the last; otherwise it plans the items, finds the rows that changed, repaints that band from
 * the background up and adds it to unshown_. Present sends those rows on and empties unshown_, so
 * several draws may pass between two presents. plans_ runs parallel to the frame's items,
 * shownTextures_ tells what the surface showed before this frame, and placed_ holds pictures that
 * outlive a frame. The renderer queues its commands, so code touching surface_ directly depends on
 * an earlier flush.
 */
#include "backend/sdl/SdlFrameDrawer.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "backend/sdl/DrawPlan.h"
#include "backend/sdl/FrameReadBack.h"
#include "backend/sdl/PlacedPicture.h"
#include "backend/sdl/RectangleQuad.h"

namespace quillory {

namespace {

Uint8 ColorByte(float channel) {
    // Clamped before scaling, so the cast cannot wrap: 1.2 gives 255 and -0.1 gives 0. lround
    // takes halves away from zero, so 0.5 becomes 127.5 and then 128.
    return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color color) {
    return {ColorByte(color.r), ColorByte(color.g), ColorByte(color.b), ColorByte(color.a)};
}

bool SameRect(const RectF& a, const RectF& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Everything of an item but its texture's content: where it goes, how it is tinted and clipped.
bool SameLook(const DrawItem& a, const DrawItem& b) {
    const auto sameVertex = [](const DrawVertex& p, const DrawVertex& q) {
        return p.position == q.position && p.uv == q.uv;
    };
    // The clip rectangles count only when the items are clipped. The vertex counts are compared
    // before std::equal, which reads as many vertices from b as a has.
    return a.indices == b.indices && a.tint == b.tint && a.clipped == b.clipped &&
           (!a.clipped || SameRect(a.clip, b.clip)) && a.vertices.size() == b.vertices.size() &&
           std::equal(a.vertices.begin(), a.vertices.end(), b.vertices.begin(), sameVertex);
}

SDL_Rect Intersection(const RectInt& a, RowRange rows) {
    // Row ranges are half-open. A clip at y 10 with height 20 and rows 25 to 40 give top 25,
    // bottom 30 and height 5; without overlap the height is 0 and DrawItem returns at once.
    const int top = std::max(a.y, rows.first);
    const int bottom = std::min(a.y + a.height, rows.end);
    return {a.x, top, a.width, std::max(0, bottom - top)};
}

} // namespace

SdlFrameDrawer::SdlFrameDrawer(int width, int height) : width_(width), height_(height) {
    Make();
}

SdlFrameDrawer::SdlFrameDrawer(SDL_Renderer* window, int width, int height)
    : width_(width), height_(height), window_(window),
      shown_(
          SDL_CreateTexture(window, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING, width, height)) {
    Make();
    // A software window renderer only copies to the window's surface: the changed rows go there
    // straight, and only they are sent to the display.
    SDL_RendererInfo info{};
    windowSurface_ = SDL_GetRendererInfo(window_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
                     SDL_RenderGetWindow(window_) != nullptr;
}

// Both settings matter: the flag gets Present past its early return, and the full range gives
// PresentOnWindowSurface something to copy, since it does nothing when unshown_ is empty.
void SdlFrameDrawer::ShowAgain() {
    presentPending_ = true;
    unshown_ = {0, height_};
}

void SdlFrameDrawer::PresentOnWindowSurface() {
    SDL_Window* window = SDL_RenderGetWindow(window_);
    // Asked for on each call, because SDL invalidates a window's surface when the window is
    // resized.
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    if (screen == nullptr || unshown_.Empty()) {
        return;
    }
    SDL_Rect rows{0, unshown_.first, width_, unshown_.end - unshown_.first};
    // SDL_BlitSurface writes the clipped result back into its destination rectangle, so it gets a
    // copy and rows stays intact for the update below.
    SDL_Rect to = rows;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_NONE);
    SDL_SetClipRect(surface_, nullptr);
    SDL_BlitSurface(surface_, &rows, screen, &to);
    SDL_UpdateWindowSurfaceRects(window, &rows, 1);
    unshown_ = {};
}

// Each early return leaves renderer_ or textures_ null, which is how Ready learns of the failure.
void SdlFrameDrawer::Make() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_XRGB8888);
    if (surface_ == nullptr) {
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        return;
    }
    textures_ = std::make_unique<SdlTextureCache>(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlFrameDrawer::~SdlFrameDrawer() {
    placed_.clear();
    textures_.reset(); // its SDL textures belong to the renderer
    if (shown_ != nullptr) {
        SDL_DestroyTexture(shown_);
    }
    // The renderer draws into surface_, so it is destroyed before the surface is freed. shown_
    // belongs to the window's renderer instead, which is why that one must still exist here.
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
    }
    SDL_FreeSurface(surface_);
}

bool SdlFrameDrawer::SameLayout(const DrawList& frame) const {
    if (!drawn_ || frame.width != last_.width || frame.height != last_.height ||
        !(frame.background == last_.background) || frame.items.size() != last_.items.size()) {
        return false;
    }
    // The item counts are known to be equal by now, so one index serves both lists. Textures are
    // compared by pointer here; a change in their content is left to SameAsLast and ChangedRows.
    for (size_t i = 0; i < frame.items.size(); ++i) {
        if (frame.items[i].texture != last_.items[i].texture || !SameLook(frame.items[i], last_.items[i])) {
            return false;
        }
    }
    return true;
}

bool SdlFrameDrawer::SameAsLast(const DrawList& frame) const {
    if (!SameLayout(frame)) {
        return false;
    }
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const std::shared_ptr<Texture>& texture = frame.items[i].texture;
        if (texture != nullptr && (texture->Version() != lastTextures_[i].version ||
                                   texture->Filter() != lastTextures_[i].filter)) {
            return false;
        }
    }
    return true;
}

void SdlFrameDrawer::Remember(const DrawList& frame) {
    last_ = frame;
    // last_ shares its texture objects with the caller, so asking it later would give their
    // current version, not the drawn one. The version and filter are therefore copied out, one
    // entry per item, with a default entry for an item without a texture.
    lastTextures_.clear();
    for (const quillory::DrawItem& item : frame.items) {
        lastTextures_.push_back(item.texture != nullptr
                                    ? TextureState{item.texture->Version(), item.texture->Filter()}
                                    : TextureState{});
    }
}

void SdlFrameDrawer::Draw(DrawList& frame) {
    if (!Ready() || SameAsLast(frame)) {
        return;
    }
    // Compared before Remember overwrites last_; afterwards the frame would be compared with
    // itself.
    const bool sameLayout = SameLayout(frame);
    // Keeps the states the surface shows now for ChangedRows, while Remember clears and refills
    // the other vector.
    shownTextures_.swap(lastTextures_);
    Remember(frame); // lets go of the last frame's textures, so the gone ones can be dropped
    textures_->DropExpired();
    // ChangedRows and DrawRows both read plans_, so planning comes before them.
    PlanItems(frame);
    const RowRange rows = sameLayout ? ChangedRows(frame) : RowRange{0, height_};
    DrawRows(frame, rows);
    // Joined to what is already waiting, as the window may not have received the rows of earlier
    // draws yet.
    unshown_ = unshown_.Union(rows);
    drawn_ = true;
    presentPending_ = true;
    ++framesRendered_;
}

void SdlFrameDrawer::PlanItems(const DrawList& frame) {
    plans_.clear();
    for (const quillory::DrawItem& item : frame.items) {
        // The plan is pushed even for an item without a texture, so that plans_[i] stays the plan
        // of items[i].
        SDL_Texture* texture = item.texture != nullptr ? textures_->Prepare(item.texture) : nullptr;
        plans_.push_back(PlanItem(item, width_, height_, texture));
    }
}

// The frame's rows that show a change since the last frame, which had the same items in the same
// places; all of them when an item that must be drawn whole touches those rows.
RowRange SdlFrameDrawer::ChangedRows(const DrawList& frame) {
    RowRange rows;
    for (size_t i = 0; i < frame.items.size(); ++i) {
        const quillory::DrawItem& item = frame.items[i];
        const ItemPlan& plan = plans_[i];
        const TextureState& shown = shownTextures_[i];
        if (item.texture == nullptr || plan.way == DrawWay::Nothing ||
            (item.texture->Version() == shown.version && item.texture->Filter() == shown.filter)) {
            continue;
        }
        // Another filter can alter every pixel of the item, not just those of changed texture
        // rows, so all its rows are then taken.
        const bool sameFilter = item.texture->Filter() == shown.filter;
        rows = rows.Union(plan.way == DrawWay::Placed && sameFilter
                              ? PlacedRowsChanged(item, plan, shown.version)
                              : RowRange{plan.top, plan.bottom});
    }
    for (const ItemPlan& plan : plans_) {
        // Ranges that merely meet do not overlap: an item in rows 10 to 20 is not touched by a
        // change in rows 20 to 30.
        if (plan.way == DrawWay::Whole && plan.top < rows.end && plan.bottom > rows.first) {
            return {0, height_};
        }
    }
    return rows;
}

// The frame's rows a placed picture shows its texture's changed rows in, made again there; all
// of its rows when it did not show the last frame's version and must be made whole.
RowRange SdlFrameDrawer::PlacedRowsChanged(const quillory::DrawItem& item, const ItemPlan& plan,
                                           uint64_t shownVersion) {
    PlacedPicture* picture = FindPlaced(plan.placement);
    const uint64_t version = item.texture->Version();
    // Update brings a picture forward from the version last shown, so one that is older would miss
    // the changes in between. A picture may already have the new version when two items share a
    // placement and the first has updated it; then it is enough to ask which rows show the change.
    if (picture == nullptr || !picture->Partly() ||
        (picture->Version() != shownVersion && picture->Version() != version)) {
        return {plan.top, plan.bottom};
    }
    const RowRange changed = textures_->ChangedRows(item.texture.get());
    const RowRange placedRows = picture->Version() == version
                                    ? picture->RowsShowing(changed)
                                    : picture->Update(plan.texture, changed, version);
    if (placedRows.Empty()) {
        return {};
    }
    // Picture rows become frame rows by adding plan.y, then are cut to the item's visible part.
    // With plan.y 40, top 50 and bottom 100, picture rows 5 to 20 become 45 to 60 and end as 50 to
    // 60.
    return {std::max(plan.top, plan.y + placedRows.first), std::min(plan.bottom, plan.y + placedRows.end)};
}

void SdlFrameDrawer::DrawRows(const DrawList& frame, RowRange rows) {
    rows = {std::max(0, rows.first), std::min(height_, rows.end)};
    // All marks are cleared first and set again below for the pictures this frame's plans name;
    // what stays unmarked is erased.
    for (const std::unique_ptr<PlacedPicture>& picture : placed_) {
        picture->SetUsed(false);
    }
    if (!rows.Empty()) {
        // As the renderer clears: the background over the clip, opaque.
        const SDL_Color background = ToSdl(frame.background);
        SDL_Rect band{0, rows.first, width_, rows.end - rows.first};
        // SDL_FillRect respects the surface's clip, so a leftover one would leave part of the band
        // uncleared. The fill bypasses the renderer; the flush at the end of the previous call
        // left no older drawing queued to land on top of it.
        SDL_SetClipRect(surface_, nullptr);
        SDL_FillRect(surface_, &band,
                     SDL_MapRGBA(surface_->format, background.r, background.g, background.b, 255));
        rowsDrawn_ += static_cast<uint64_t>(band.h);
    }
    // List order is painting order: later items cover or blend over earlier ones.
    for (size_t i = 0; i < frame.items.size() && !rows.Empty(); ++i) {
        const ItemPlan& plan = plans_[i];
        if (plan.way != DrawWay::Nothing && plan.top < rows.end && plan.bottom > rows.first) {
            // Narrowed to the cleared band, since a translucent item drawn again outside it would
            // blend over its own earlier pixels.
            const SDL_Rect clip = Intersection(plan.clip, rows);
            DrawItem(frame.items[i], plan, {clip.x, clip.y, clip.w, clip.h});
        }
    }
    // Carries out the queued drawing now, so that surface_ is complete when Present copies from
    // it.
    SDL_RenderFlush(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A picture no item of this frame shows is let go.
    for (const ItemPlan& plan : plans_) {
        // Goes through the plans, not the items drawn, so a picture outside the changed rows is
        // kept for later frames.
        if (PlacedPicture* picture = plan.way == DrawWay::Placed ? FindPlaced(plan.placement) : nullptr) {
            picture->SetUsed(true);
        }
    }
    std::erase_if(placed_, [](const std::unique_ptr<PlacedPicture>& picture) { return !picture->Used(); });
}

void SdlFrameDrawer::DrawItem(const quillory::DrawItem& item, const ItemPlan& plan, const RectInt& clip) {
    if (clip.width <= 0 || clip.height <= 0) {
        return;
    }
    const SDL_Rect sdlClip{clip.x, clip.y, clip.width, clip.height};
    if (plan.way == DrawWay::Placed) {
        // If the picture cannot be made, the item falls through and is drawn by the renderer
        // below.
        if (const PlacedPicture* picture = Placed(item, plan); picture != nullptr) {
            SDL_RenderFlush(renderer_); // what SDL has queued goes first
            picture->Blit(surface_, plan.x, plan.y, sdlClip, ToSdl(item.tint));
            return;
        }
    }
    SDL_RenderSetClipRect(renderer_, &sdlClip);
    if (!DrawRectangle(item, plan.texture)) {
        DrawTriangles(item, plan.texture);
    }
}

// The returned pointer stays good when placed_ grows, because the vector holds owning pointers and
// the pictures themselves do not move. It ends when DrawRows erases the picture.
PlacedPicture* SdlFrameDrawer::FindPlaced(const Placement& placement) {
    for (const std::unique_ptr<PlacedPicture>& picture : placed_) {
        if (picture->Where().SameAs(placement)) {
            return picture.get();
        }
    }
    return nullptr;
}

// The item's placed picture, showing its texture's version; made whole when it does not.
PlacedPicture* SdlFrameDrawer::Placed(const quillory::DrawItem& item, const ItemPlan& plan) {
    PlacedPicture* picture = FindPlaced(plan.placement);
    if (picture == nullptr) {
        picture = placed_.emplace_back(std::make_unique<PlacedPicture>()).get();
    } else if (picture->Version() == item.texture->Version()) {
        return picture;
    }
    // Reached by a new picture and by one whose version is stale, such as a bilinear picture after
    // its texture changed; the stale one is remade in place.
    ++picturesPlaced_;
    return picture->Make(plan.texture, plan.placement, item.texture->Version()) ? picture : nullptr;
}

// Returns false, with nothing drawn, when the item is no upright rectangle or its texture
// coordinates give no texel span; DrawItem then uses triangles. In a frame 600 high, a rectangle
// at y 100 with height 50 gets the SDL top edge 600 - 150 = 450.
bool SdlFrameDrawer::DrawRectangle(const quillory::DrawItem& item, SDL_Texture* texture) {
    const std::optional<RectangleQuad> quad = FindRectangleQuad(item);
    if (!quad) {
        return false;
    }
    // Engine positions grow upwards from the bottom edge; SDL's grow downwards from the top.
    const SDL_FRect screen{quad->screen.x,
                           static_cast<float>(height_) - (quad->screen.y + quad->screen.height),
                           quad->screen.width, quad->screen.height};
    const SDL_Color tint = ToSdl(item.tint);
    // A plain fill still respects the tint's alpha, through the blend mode set in Make.
    if (texture == nullptr) {
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &screen);
        return true;
    }
    const std::optional<TexelSpan> columns =
        TexelSpanOf(quad->uvBottomLeft.x, quad->uvTopRight.x, item.texture->Width());
    const std::optional<TexelSpan> rows =
        TexelSpanOf(quad->uvBottomLeft.y, quad->uvTopRight.y, item.texture->Height());
    if (!columns || !rows) {
        return false;
    }
    // Texture row 0 is the picture's bottom row but SDL's top one: an upright picture is flipped.
    int flip = SDL_FLIP_NONE;
    flip |= columns->reversed ? SDL_FLIP_HORIZONTAL : 0;
    // A reversed row span already runs in SDL's direction, so the two turns cancel and no vertical
    // flip is needed.
    flip |= rows->reversed ? 0 : SDL_FLIP_VERTICAL;
    const SDL_Rect source{columns->first, rows->first, columns->count, rows->count};
    // These settings stay on the SDL texture after the copy, so they are set for each draw, even
    // when the tint is white.
    SDL_SetTextureColorMod(texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(texture, tint.a);
    SDL_RenderCopyExF(renderer_, texture, &source, &screen, 0.0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    return true;
}

void SdlFrameDrawer::DrawTriangles(const quillory::DrawItem& item, SDL_Texture* texture) {
    const SDL_Color tint = ToSdl(item.tint);
    const float height = static_cast<float>(height_);
    vertices_.clear();
    for (const DrawVertex& vertex : item.vertices) {
        vertices_.push_back(
            {{vertex.position.x, height - vertex.position.y}, tint, {vertex.uv.x, vertex.uv.y}});
    }
    if (texture != nullptr) {
        // Without this reset, a tint left by an earlier DrawRectangle on the same texture would
        // multiply with the vertex colours.
        SDL_SetTextureColorMod(texture, 255, 255, 255); // the vertex colours carry the tint here
        SDL_SetTextureAlphaMod(texture, 255);
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()),
                       item.indices.data(), static_cast<int>(item.indices.size()));
}

bool SdlFrameDrawer::ReadFrame(RenderTarget& target) {
    // Before the first drawn frame the surface has no picture to give, and the target is left
    // untouched.
    if (!drawn_) {
        return false;
    }
    // The frame is the drawer's own surface: read in one pass, with no copy in SDL's format first.
    // The renderer may still hold drawing it has not done; the flush does it.
    if (SDL_RenderFlush(renderer_) != 0 || SDL_LockSurface(surface_) != 0) {
        return false;
    }
    ReadXrgbFrame(surface_->pixels, surface_->pitch, surface_->w, surface_->h, target);
    SDL_UnlockSurface(surface_);
    return true;
}

void SdlFrameDrawer::Present() {
    if (window_ == nullptr || shown_ == nullptr || !presentPending_) {
        return;
    }
    presentPending_ = false;
    if (windowSurface_) {
        PresentOnWindowSurface();
        return;
    }
    if (!unshown_.Empty()) {
        // Only the rows drawn since the last Present go up to the window's texture.
        const SDL_Rect rows{0, unshown_.first, width_, unshown_.end - unshown_.first};
        // SDL_UpdateTexture wants the address of the rectangle's first pixel, not of the whole
        // image. With first row 100 and a pitch of 3200 bytes, that is 320000 bytes into the
        // surface.
        const uint8_t* first = static_cast<const uint8_t*>(surface_->pixels) +
                               static_cast<ptrdiff_t>(unshown_.first) * surface_->pitch;
        SDL_UpdateTexture(shown_, &rows, first, surface_->pitch);
        unshown_ = {};
    }
    SDL_RenderSetClipRect(window_, nullptr);
    // The whole texture is copied even when few rows changed, because SDL does not promise that
    // the back buffer keeps its content after a present.
    SDL_RenderCopy(window_, shown_, nullptr, nullptr);
    SDL_RenderPresent(window_);
}

} // namespace quillory
