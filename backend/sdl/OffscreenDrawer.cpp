#include "backend/sdl/OffscreenDrawer.h"

#include <SDL.h>

#include "backend/sdl/FrameReadBack.h"

namespace quillory {

OffscreenDrawer::OffscreenDrawer(int width, int height) {
    // No subsystem is needed for a software renderer on a surface: no window, no display.
    if (SDL_Init(0) != 0) {
        error_ = SDL_GetError();
        return;
    }
    Make(width, height);
}

bool OffscreenDrawer::Resize(int width, int height) {
    Free();
    Make(width, height);
    return Ready();
}

void OffscreenDrawer::Make(int width, int height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    if (surface_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (renderer_ == nullptr) {
        error_ = SDL_GetError();
        return;
    }
    drawer_ = std::make_unique<SdlFrameDrawer>(renderer_, width, height, FrameTarget::RendererOutput);
}

OffscreenDrawer::~OffscreenDrawer() {
    Free();
}

void OffscreenDrawer::Free() {
    drawer_.reset(); // its SDL textures belong to the renderer
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
}

void OffscreenDrawer::Draw(DrawList& frame) {
    if (drawer_ != nullptr) {
        drawer_->Draw(frame);
    }
}

bool OffscreenDrawer::ReadFrame(RenderTarget& target) {
    if (drawer_ == nullptr || drawer_->FramesRendered() == 0) {
        return false;
    }
    // The frame is this surface: read in one pass, with no copy in SDL's format first. The
    // renderer may still hold drawing it has not done; the flush does it.
    if (SDL_RenderFlush(renderer_) != 0 || SDL_LockSurface(surface_) != 0) {
        return false;
    }
    ReadXrgbFrame(surface_->pixels, surface_->pitch, surface_->w, surface_->h, target);
    SDL_UnlockSurface(surface_);
    return true;
}

} // namespace quillory
