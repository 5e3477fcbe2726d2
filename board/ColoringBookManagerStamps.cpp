// Stickers and spray: preparing the stamp bytes through the picture transforms, and stamping them.
#include <utility>

#include "board/ColoringBookManager.h"
#include "pixels/PictureTransforms.h"
#include "pixels/Stamp.h"
#include "platform/Services.h"

namespace quillory {

namespace {

constexpr int kStickerSizePerBrush = 5;
constexpr int kSprayStampSizePerBrush = 2;
constexpr int kSprayTurnDegrees = 40; // angles are drawn from [-40, 39]

// trunc(width * 0.5) in floats, as the board's fields keep it. The stamp places itself by width / 2,
// the same number for every width below 2^24, far past any picture.
int HalfWidth(int width) {
    return static_cast<int>(static_cast<float>(width) * 0.5f);
}

} // namespace

void ColoringBookManager::DrawSticker(int px, int py) {
    DrawStickerStamp({pixels, texWidth, texHeight}, {stickerBytes, stickerWidth, stickerHeight}, px, py);
}

void ColoringBookManager::DrawSprayBrush(int px, int py) {
    ReadSprayModeTexture(); // every stamp gets its own flip and angle
    DrawSprayStamp({pixels, texWidth, texHeight}, AreaLock::When(useLockArea, lockMaskPixels),
                   {sprayModeBrushBytes, sprayModeWidth, sprayModeHeight}, px, py, paintColor,
                   *Platform().random);
}

// The random draws come in this order: flip, angle; the stamp then draws once per painted pixel.
void ColoringBookManager::ReadSprayModeTexture() {
    if (sprayModeBrush == nullptr) {
        return;
    }
    const int size = kSprayStampSizePerBrush * brushSize;
    std::shared_ptr<Texture> picture = ResizeTexture(*DuplicateTexture(*sprayModeBrush), size, size);
    if (Platform().random->Range(0, 2) == 1) {
        picture = FlipTexture(*picture, false);
    }
    const int angle = Platform().random->Range(-kSprayTurnDegrees, kSprayTurnDegrees);
    picture = RotateTexture(*picture, static_cast<float>(angle));
    sprayModeWidth = picture->Width();
    sprayModeHeight = picture->Height();
    const std::span<const uint8_t> bytes = std::as_const(*picture).Bytes();
    sprayModeBrushBytes.assign(bytes.begin(), bytes.end());
    sprayModeWidthHalf = HalfWidth(sprayModeWidth);
    texWidthMinusSprayModeWidth = texWidth - sprayModeWidth;
    texHeightMinusSprayModeHeight = texHeight - sprayModeHeight;
}

void ColoringBookManager::PrepareSticker() {
    const int size = kStickerSizePerBrush * brushSize;
    const std::shared_ptr<Texture> picture =
        ResizeTexture(*DuplicateTexture(*stickers[static_cast<size_t>(selectedSticker)]), size, size);
    stickerWidth = picture->Width();
    stickerHeight = picture->Height();
    stickerBytes = ReadRows(*picture);
    stickerWidthHalf = HalfWidth(stickerWidth);
    texWidthMinusStickerWidth = texWidth - stickerWidth;
    texHeightMinusStickerHeight = texHeight - stickerHeight;
}

// The engine's filtered copy onto a temporary target, read back from its corner into a new picture.
std::shared_ptr<Texture> ColoringBookManager::ResizeTexture(const Texture& originalTexture, int targetX,
                                                            int targetY) {
    auto result = std::make_shared<Texture>(targetX, targetY, PixelFormat::Rgba8);
    Graphics& graphics = *Platform().graphics;
    std::shared_ptr<RenderTarget> target =
        graphics.AcquireTemporaryTarget(targetX, targetY, DepthBuffer::Bits24);
    graphics.CopyTexture(originalTexture, *target);
    std::shared_ptr<RenderTarget> previous = graphics.ActiveTarget();
    graphics.SetActiveTarget(target);
    graphics.ReadPixels({0, 0, targetX, targetY}, *result, 0, 0);
    result->Commit();
    graphics.SetActiveTarget(std::move(previous));
    graphics.ReleaseTemporaryTarget(std::move(target));
    return result;
}

std::shared_ptr<Texture> ColoringBookManager::RotateTexture(const Texture& originalTexture,
                                                            float eulerAngles) {
    const std::vector<uint8_t> source = ReadRows(originalTexture);
    const int w = originalTexture.Width();
    const int h = originalTexture.Height();
    return std::make_shared<Texture>(TextureFromBytes(RotatePicture({source, w, h}, eulerAngles), w, h));
}

std::shared_ptr<Texture> ColoringBookManager::FlipTexture(const Texture& originalTexture, bool upSideDown) {
    const std::vector<uint8_t> source = ReadRows(originalTexture);
    const int w = originalTexture.Width();
    const int h = originalTexture.Height();
    const FlipAxis axis = upSideDown ? FlipAxis::UpsideDown : FlipAxis::LeftRight;
    return std::make_shared<Texture>(TextureFromBytes(FlipPicture({source, w, h}, axis), w, h));
}

} // namespace quillory
