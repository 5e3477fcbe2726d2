// Draws frames without a display: SDL's software renderer on an XRGB8888 surface in memory. It
// needs no video driver and gives the same bytes on every run, which golden images rely on.
#pragma once

#include <memory>
#include <string>

#include "backend/sdl/SdlFrameDrawer.h"
#include "engine/FrameDrawer.h"

namespace quillory {

class OffscreenDrawer : public FrameDrawer {
public:
    OffscreenDrawer(int width, int height);
    ~OffscreenDrawer() override = default;
    OffscreenDrawer(const OffscreenDrawer&) = delete;
    OffscreenDrawer& operator=(const OffscreenDrawer&) = delete;
    OffscreenDrawer(OffscreenDrawer&&) = delete;
    OffscreenDrawer& operator=(OffscreenDrawer&&) = delete;

    // False when SDL could not make the surface or renderer; Error() then says why.
    bool Ready() const { return drawer_ != nullptr; }
    const std::string& Error() const { return error_; }

    // A new surface of that size; what was drawn is gone. False (and not Ready) when SDL fails.
    bool Resize(int width, int height);

    void Draw(DrawList& frame) override;
    bool ReadFrame(RenderTarget& target) override;
    void Present() override {}

    const SdlTextureCache* Textures() const { return drawer_ ? &drawer_->Textures() : nullptr; }
    uint64_t FramesRendered() const { return drawer_ ? drawer_->FramesRendered() : 0; }
    const SdlFrameDrawer* Drawer() const { return drawer_.get(); }

private:
    void Make(int width, int height);

    std::unique_ptr<SdlFrameDrawer> drawer_;
    std::string error_;
};

} // namespace quillory
