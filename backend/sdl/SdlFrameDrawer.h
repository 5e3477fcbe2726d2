// Draws the engine's DrawList with an SDL_Renderer and keeps the frame readable. The frame is
// drawn into an opaque XRGB8888 target (the renderer's own surface, or a texture that Present
// copies to the window), so blending never lowers its alpha and read-back is exact.
#pragma once

#include <cstdint>
#include <vector>

#include "backend/sdl/SdlTextureCache.h"
#include "engine/FrameDrawer.h"

struct SDL_Vertex;

namespace quillory {

enum class FrameTarget {
    RendererOutput, // the renderer draws straight into an XRGB8888 surface; Present does nothing
    WindowTexture,  // an XRGB8888 target texture, copied to the window and flipped by Present
};

class SdlFrameDrawer : public FrameDrawer {
public:
    // The renderer is not owned and must outlive the drawer. width x height is the frame size.
    SdlFrameDrawer(SDL_Renderer* renderer, int width, int height, FrameTarget target);
    ~SdlFrameDrawer() override;
    SdlFrameDrawer(const SdlFrameDrawer&) = delete;
    SdlFrameDrawer& operator=(const SdlFrameDrawer&) = delete;
    SdlFrameDrawer(SdlFrameDrawer&&) = delete;
    SdlFrameDrawer& operator=(SdlFrameDrawer&&) = delete;

    // False when the window's target texture could not be made; the drawer then draws nothing.
    bool Ready() const { return target_ == FrameTarget::RendererOutput || frameTexture_ != nullptr; }

    // A frame equal to the last one (same items, same texture versions) is not drawn again: the
    // target still holds it. An idle board then costs next to nothing.
    void Draw(DrawList& frame) override;
    bool ReadFrame(RenderTarget& target) override;
    // Shows the frame if it changed since the last Present, or if ShowAgain asked for it.
    void Present() override;
    // The window was uncovered: the next Present shows the frame even if it did not change.
    void ShowAgain() { presentPending_ = true; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    const SdlTextureCache& Textures() const { return textures_; }
    // How many frames were really drawn, for tests of the unchanged-frame shortcut.
    uint64_t FramesRendered() const { return framesRendered_; }

private:
    void DrawItem(const quillory::DrawItem& item);
    bool DrawRectangle(const quillory::DrawItem& item, SDL_Texture* texture);
    void DrawTriangles(const quillory::DrawItem& item, SDL_Texture* texture);
    void SetClip(const quillory::DrawItem& item);
    void BindFrame();
    bool SameAsLast(const DrawList& frame) const;
    void Remember(const DrawList& frame);

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    FrameTarget target_;
    SDL_Texture* frameTexture_ = nullptr;
    SdlTextureCache textures_;
    std::vector<SDL_Vertex> vertices_; // reused every item, so drawing does not allocate
    std::vector<uint8_t> readBuffer_;
    bool drawn_ = false;
    bool presentPending_ = false;
    uint64_t framesRendered_ = 0;
    // The last drawn list; holding its textures keeps their addresses from being reused.
    DrawList last_;
    struct TextureState {
        uint64_t version = 0;
        FilterMode filter = FilterMode::Point;
    };
    std::vector<TextureState> lastTextures_;
};

} // namespace quillory
