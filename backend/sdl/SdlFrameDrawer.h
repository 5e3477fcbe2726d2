// Draws the engine's DrawList with SDL's software renderer into an opaque XRGB8888 surface of its
// own, so blending never lowers its alpha and read-back is exact; a window shows that surface
// through a texture of the window's renderer. Between frames it keeps what it drew: a frame whose
// only change is a few rows of its pictures (a stroke being painted) is drawn again in those rows
// alone, and the mirrored, scaled copies SDL would make of point-sampled pictures every frame are
// kept as placed pictures and blitted.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "backend/sdl/SdlTextureCache.h"
#include "engine/FrameDrawer.h"

struct SDL_Surface;
struct SDL_Vertex;

namespace quillory {

struct ItemPlan;
class PlacedPicture;
struct Placement;

class SdlFrameDrawer : public FrameDrawer {
public:
    // Offscreen: nothing is shown, Present does nothing. width x height is the frame size.
    SdlFrameDrawer(int width, int height);
    // Shown in a window: `window` is its renderer, not owned, and must outlive the drawer.
    SdlFrameDrawer(SDL_Renderer* window, int width, int height);
    ~SdlFrameDrawer() override;
    SdlFrameDrawer(const SdlFrameDrawer&) = delete;
    SdlFrameDrawer& operator=(const SdlFrameDrawer&) = delete;
    SdlFrameDrawer(SdlFrameDrawer&&) = delete;
    SdlFrameDrawer& operator=(SdlFrameDrawer&&) = delete;

    // False when the surface, the renderer or the window's texture could not be made; the drawer
    // then draws nothing.
    bool Ready() const {
        return renderer_ != nullptr && textures_ != nullptr && (window_ == nullptr || shown_ != nullptr);
    }

    // A frame equal to the last one (same items, same texture versions) is not drawn again: the
    // target still holds it. An idle board then costs next to nothing.
    void Draw(DrawList& frame) override;
    bool ReadFrame(RenderTarget& target) override;
    // Shows the frame if it changed since the last Present, or if ShowAgain asked for it.
    void Present() override;
    // The window was uncovered: the next Present shows the frame even if it did not change.
    void ShowAgain();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const SdlTextureCache& Textures() const { return *textures_; }
    // How many frames were really drawn, for tests of the unchanged-frame shortcut.
    uint64_t FramesRendered() const { return framesRendered_; }
    // Rows of the frame drawn so far (a whole frame counts its height), for tests and benchmarks
    // of the redraw of changed rows.
    uint64_t RowsDrawn() const { return rowsDrawn_; }
    // Placed pictures made whole so far, for tests of when they are made again.
    uint64_t PicturesPlaced() const { return picturesPlaced_; }

private:
    void Make();
    void PresentOnWindowSurface();
    void PlanItems(const DrawList& frame);
    RowRange ChangedRows(const DrawList& frame);
    RowRange PlacedRowsChanged(const quillory::DrawItem& item, const ItemPlan& plan, uint64_t shownVersion);
    void DrawRows(const DrawList& frame, RowRange rows);
    void DrawItem(const quillory::DrawItem& item, const ItemPlan& plan, const RectInt& clip);
    PlacedPicture* Placed(const quillory::DrawItem& item, const ItemPlan& plan);
    PlacedPicture* FindPlaced(const Placement& placement);
    bool DrawRectangle(const quillory::DrawItem& item, SDL_Texture* texture);
    void DrawTriangles(const quillory::DrawItem& item, SDL_Texture* texture);
    bool SameLayout(const DrawList& frame) const;
    bool SameAsLast(const DrawList& frame) const;
    void Remember(const DrawList& frame);

    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr; // the software renderer drawing into surface_
    SDL_Renderer* window_ = nullptr;
    SDL_Texture* shown_ = nullptr; // the window's copy of surface_
    std::unique_ptr<SdlTextureCache> textures_;
    std::vector<std::unique_ptr<PlacedPicture>> placed_;
    std::vector<ItemPlan> plans_;
    std::vector<SDL_Vertex> vertices_; // reused every item, so drawing does not allocate
    RowRange unshown_;                 // rows drawn since the window last got them
    bool windowSurface_ = false;       // shown by copying to the window's surface, not through shown_
    bool drawn_ = false;
    bool presentPending_ = false;
    uint64_t framesRendered_ = 0;
    uint64_t rowsDrawn_ = 0;
    uint64_t picturesPlaced_ = 0;
    // The last drawn list; holding its textures keeps their addresses from being reused.
    DrawList last_;
    struct TextureState {
        uint64_t version = 0;
        FilterMode filter = FilterMode::Point;
    };
    std::vector<TextureState> lastTextures_;
    std::vector<TextureState> shownTextures_; // the states the frame on the surface shows
};

} // namespace quillory
