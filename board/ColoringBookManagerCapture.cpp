// The screenshot button: once the storage permissions are granted, a camera sound, the watermark
// over the board for a second, and a save routine that captures the board's screen rectangle at
// the end of this frame. Without the permissions, the app's settings page opens instead.
#include <algorithm>
#include <limits>

#include "board/ColoringBookManager.h"
#include "board/RuntimePermissionsHelper.h"
#include "board/ScreenshotManager.h"
#include "platform/Services.h"
#include "platform/SoundEffects.h"

namespace quillory {

namespace {

constexpr std::string_view kPictureFilePrefix = "MyPicture";
constexpr std::string_view kGalleryAlbum = "ColoringBook";
constexpr double kWatermarkSeconds = 1.0;

} // namespace

void ColoringBookManager::OnScreenshotButtonClicked() {
    Platform().routines->Start(*this, OnSavePictureClickListener());
}

Routine ColoringBookManager::OnSavePictureClickListener() {
    const Services& platform = Platform();
    if (platform.permissions == nullptr) {
        if (platform.log != nullptr) {
            platform.log->Warning("No permission service: the picture cannot be saved");
        }
        co_return;
    }
    if (!RuntimePermissionsHelper::RequestStoragePermissions(*platform.permissions)) {
        platform.permissions->OpenAppSettings();
        co_await WaitNextFrame{};
        co_return;
    }
    PlayInterfaceSound(InterfaceSound::Camera);
    if (waterMark != nullptr) {
        waterMark->SetActive(true);
    }
    const RectF rect = GUIRectWithObject(Owner());
    platform.routines->Start(*this,
                             ScreenshotManager::SaveForPaint(platform, rect, std::string(kPictureFilePrefix),
                                                             std::string(kGalleryAlbum), false));
    co_await WaitSeconds{kWatermarkSeconds};
    if (waterMark != nullptr) {
        waterMark->SetActive(false);
    }
    co_await WaitNextFrame{};
}

RectF ColoringBookManager::GUIRectWithObject(const SceneObject& go) const {
    const auto* renderer = go.Get<MeshRenderer>();
    if (renderer == nullptr) {
        return {};
    }
    const Bounds bounds = renderer->WorldBounds();
    const Vec3 c = bounds.center;
    const Vec3 e = bounds.extents;
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sy : {-1.0f, 1.0f}) {
            for (const float sz : {-1.0f, 1.0f}) {
                const Vec2 p = WorldToGUIPoint({c.x + sx * e.x, c.y + sy * e.y, c.z + sz * e.z});
                minX = std::min(minX, p.x);
                minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x);
                maxY = std::max(maxY, p.y);
            }
        }
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Vec2 ColoringBookManager::WorldToGUIPoint(Vec3 world) const {
    // Screen pixels with the origin at the bottom left, as the capture reads them: no flip of y.
    const Camera* camera = Platform().scenes->MainCamera();
    if (camera == nullptr) {
        return {world.x, world.y};
    }
    const Vec3 screen = camera->WorldToScreenPoint(world);
    return {screen.x, screen.y};
}

} // namespace quillory
