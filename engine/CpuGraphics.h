// Render targets that live in memory, picture copies between them and read-back. The screen is
// read through the frame drawer, which keeps the last drawn frame; the frame loop says which one.
#pragma once

#include <memory>
#include <vector>

#include "engine/FrameDrawer.h"
#include "platform/Graphics.h"

namespace quillory {

class CpuGraphics : public Graphics {
public:
    CpuGraphics(int screenWidth, int screenHeight);

    std::shared_ptr<RenderTarget> AcquireTemporaryTarget(int width, int height, DepthBuffer depth) override;
    void ReleaseTemporaryTarget(std::shared_ptr<RenderTarget> target) override;
    void CopyTexture(const Texture& source, RenderTarget& target) override;
    std::shared_ptr<RenderTarget> ActiveTarget() const override { return active_; }
    void SetActiveTarget(std::shared_ptr<RenderTarget> target) override { active_ = std::move(target); }
    bool ReadPixels(RectInt area, Texture& destination, int dx, int dy) override;

    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }
    // The drawer whose last frame ReadPixels reads when no target is active; nullptr: none.
    void SetFrameSource(FrameDrawer* drawer) { frameSource_ = drawer; }
    // Targets released and kept for reuse (a preparation acquires the same sizes again and again).
    size_t PooledTargetCount() const { return pool_.size(); }

private:
    const RenderTarget* ReadSource();

    int screenWidth_;
    int screenHeight_;
    std::shared_ptr<RenderTarget> active_;
    std::vector<std::shared_ptr<RenderTarget>> pool_;
    FrameDrawer* frameSource_ = nullptr;
    RenderTarget screenCopy_;
};

} // namespace quillory
