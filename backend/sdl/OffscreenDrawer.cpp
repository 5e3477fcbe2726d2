#include "backend/sdl/OffscreenDrawer.h"

#include <SDL.h>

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
    drawer_.reset();
    Make(width, height);
    return Ready();
}

void OffscreenDrawer::Make(int width, int height) {
    drawer_ = std::make_unique<SdlFrameDrawer>(width, height);
    if (!drawer_->Ready()) {
        error_ = SDL_GetError();
        drawer_.reset();
    }
}

void OffscreenDrawer::Draw(DrawList& frame) {
    if (drawer_ != nullptr) {
        drawer_->Draw(frame);
    }
}

bool OffscreenDrawer::ReadFrame(RenderTarget& target) {
    return drawer_ != nullptr && drawer_->ReadFrame(target);
}

} // namespace quillory
