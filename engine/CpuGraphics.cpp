/*
 * Lends out four-channel byte buffers as render targets and takes them back into a small pool,
 * where a later request for exactly the same width and height finds them. Reading back copies from
 * the active target when one is set, otherwise from the frame source's last frame, fetched into a
 * buffer kept between calls. A caller therefore activates the target it wants to read before
 * ReadPixels, and deactivates it before release, since the active target is not taken into the
 * pool.
 */
#include "engine/CpuGraphics.h"

#include <algorithm>
#include <cassert>

#include "engine/PixelScaling.h"

namespace quillory {

namespace {

constexpr int kTargetChannels = 4;
// A few released targets are kept; more than that is a leak in the caller, not a cache.
constexpr size_t kMaxPooledTargets = 8;

size_t TargetBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * kTargetChannels;
}

// An empty area passes even at the far edge: x = 4 with width 0 fits a picture 4 wide, while x = 3
// with width 2 ends at 5 and does not.
bool Covers(int width, int height, RectInt area) {
    return area.x >= 0 && area.y >= 0 && area.width >= 0 && area.height >= 0 &&
           area.x + area.width <= width && area.y + area.height <= height;
}

} // namespace

CpuGraphics::CpuGraphics(int screenWidth, int screenHeight)
    : screenWidth_(screenWidth), screenHeight_(screenHeight) {}

std::shared_ptr<RenderTarget> CpuGraphics::AcquireTemporaryTarget(int width, int height, DepthBuffer depth) {
    (void)depth; // nothing here is drawn with depth testing
    assert(width >= 0 && height >= 0);
    auto reusable = std::find_if(pool_.begin(), pool_.end(), [&](const auto& target) {
        return target->width == width && target->height == height;
    });
    std::shared_ptr<RenderTarget> target;
    if (reusable != pool_.end()) {
        target = std::move(*reusable);
        pool_.erase(reusable);
        // A fresh target always starts transparent black, reused or not.
        std::fill(target->bytes.begin(), target->bytes.end(), uint8_t{0});
    } else {
        target = std::make_shared<RenderTarget>();
        target->width = width;
        target->height = height;
        target->bytes.assign(TargetBytes(width, height), 0);
    }
    return target;
}

void CpuGraphics::ReleaseTemporaryTarget(std::shared_ptr<RenderTarget> target) {
    // Pooling the active target would let the next request of its size clear it and hand it out
    // while ReadPixels still reads from it.
    if (target == nullptr || target == active_) {
        return;
    }
    if (pool_.size() >= kMaxPooledTargets) {
        // Releases are appended at the back, so the front is the target that has waited longest.
        pool_.erase(pool_.begin());
    }
    pool_.push_back(std::move(target));
}

void CpuGraphics::CopyTexture(const Texture& source, RenderTarget& target) {
    ScalePixels(source.View(), target.View(), source.Filter());
}

const RenderTarget* CpuGraphics::ReadSource() {
    if (active_ != nullptr) {
        return active_.get();
    }
    if (frameSource_ == nullptr) {
        return nullptr;
    }
    if (screenCopy_.width != screenWidth_ || screenCopy_.height != screenHeight_) {
        screenCopy_.width = screenWidth_;
        screenCopy_.height = screenHeight_;
        screenCopy_.bytes.assign(TargetBytes(screenWidth_, screenHeight_), 0);
    }
    return frameSource_->ReadFrame(screenCopy_) ? &screenCopy_ : nullptr;
}

bool CpuGraphics::ReadPixels(RectInt area, Texture& destination, int dx, int dy) {
    const RenderTarget* source = ReadSource();
    if (source == nullptr || !Covers(source->width, source->height, area) ||
        !Covers(destination.Width(), destination.Height(), {dx, dy, area.width, area.height})) {
        return false;
    }
    // An empty area counts as success, but only once a source exists and both bounds checks have
    // passed.
    if (area.width == 0 || area.height == 0) {
        return true;
    }
    const ConstPictureView frame = source->View();
    const PictureView out = destination.View();
    const int channels = out.channels;
    for (int row = 0; row < area.height; ++row) {
        const uint8_t* from = frame.Pixel(frame.Index(area.x, area.y + row));
        uint8_t* to = out.Pixel(out.Index(dx, dy + row));
        if (channels == kTargetChannels) {
            std::copy_n(from, static_cast<size_t>(area.width) * kTargetChannels, to);
            continue;
        }
        // Each pixel keeps its leading channels: with 3 channels, column 2 copies source bytes 8
        // to 10 to bytes 6 to 8 and drops the fourth.
        for (int column = 0; column < area.width; ++column) {
            const ptrdiff_t pixel = column;
            std::copy_n(from + pixel * kTargetChannels, channels, to + pixel * channels);
        }
    }
    return true;
}

} // namespace quillory
