// The per-frame stroke loop: reads the primary pointer once per frame and turns a press, a hold
// or a release over the board into canvas positions and tool calls, in a fixed order of stages.
#include <algorithm>
#include <cmath>

#include "board/ColoringBookManager.h"
#include "platform/Services.h"

namespace quillory {

namespace {

constexpr float kMagicColorInterval = 0.1f; // seconds of game time
constexpr int kBoardLayerMask = 1;          // layer 0 only
constexpr std::string_view kBoardName = "PaintingBoard";

int Trunc(float value) { return static_cast<int>(value); }


} // namespace

void ColoringBookManager::OnLateFrame() {
    ChangeMagicColor();
    MousePaint();
    UpdateTexture();
}

void ColoringBookManager::ChangeMagicColor() {
    const auto now = static_cast<float>(Platform().clock->SinceStart());
    if (!(now - changeMagicColorTime > kMagicColorInterval) || paintColors.empty()) {
        return;
    }
    changeMagicColorTime = now;
    const int k = Platform().random->Range(0, static_cast<int>(paintColors.size()));
    magicColor = paintColors[static_cast<size_t>(k)];
    if (drawMode == DrawMode::Magic && brushColorImage != nullptr) {
        brushColorImage->sprite = nullptr;
        brushColorImage->color = magicColor.ToTint();
    }
}

bool ColoringBookManager::PointerOverBoard(Vec2 screen) {
    const Services& services = Platform();
    clickOnUI = m_Raycaster != nullptr && m_EventSystem != nullptr &&
                !m_Raycaster->Raycast(*m_EventSystem, screen).empty();
    Camera* camera = m_MainCamera;
    if (camera == nullptr) {
        return false;
    }
    const SceneObject* touched = nullptr;
    RaycastHit any;
    if (services.physics->Raycast(camera->ScreenPointToRay(screen), any)) {
        touched = &any.collider->Owner();
    } else {
        const Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
        const BoxCollider2D* found = services.physics->OverlapPoint2D({world.x, world.y});
        if (found == nullptr) {
            return false;
        }
        touched = &found->Owner();
    }
    return touched->Name().find(kBoardName) != std::string::npos;
}

bool ColoringBookManager::BoardRaycast() {
    Camera* camera = m_MainCamera;
    if (camera == nullptr) {
        return false;
    }
    const Ray ray = camera->ScreenPointToRay(Platform().input->Pointer().position);
    RaycastHit result;
    if (!Platform().physics->Raycast(ray, result, std::numeric_limits<float>::infinity(), kBoardLayerMask)) {
        return false;
    }
    hit = result;
    return true;
}

void ColoringBookManager::UpdatePosition() {
    pixelUVOld = pixelUV;
    pixelUV = {hit.textureCoord.x * static_cast<float>(texWidth), hit.textureCoord.y * static_cast<float>(texHeight)};
    if (wentOutside) {
        wentOutside = false;
        pixelUVOld = pixelUV;
    }
}

ColoringBookManager::CanvasPoint ColoringBookManager::OntoCanvas(int x, int y) const {
    // A hit on the right or top edge of the quad gives texWidth or texHeight, one past the last
    // pixel; the fills and the lock search read the seed without a bounds test, so such a position
    // is moved onto the last column or row.
    return {std::clamp(x, 0, texWidth - 1), std::clamp(y, 0, texHeight - 1)};
}

void ColoringBookManager::MousePaint() {
    const PointerState& pointer = Platform().input->Pointer();
    const bool down = pointer.pressed || pointer.held;
    if (down && !PointerOverBoard(pointer.position)) {
        return;
    }
    if (clickOnUI) {
        return;
    }
    if (pointer.pressed && !PressStage(pointer.position)) {
        return;
    }
    if (pointer.released) {
        if (!BoardRaycast()) {
            wentOutside = true;
            return;
        }
        RecordSnapshot();
    }
    if (down) {
        if (!BoardRaycast()) {
            wentOutside = true;
            return;
        }
        UpdatePosition();
        PaintAt(Trunc(pixelUV.x), Trunc(pixelUV.y), pointer.position);
        textureNeedsUpdate = true;
    }
    LineStage(pointer.pressed);
}

bool ColoringBookManager::PressStage(Vec2 screen) {
    if (useLockArea) {
        if (!BoardRaycast()) {
            return false;
        }
        const auto [x, y] = OntoCanvas(Trunc(hit.textureCoord.x * static_cast<float>(texWidth)),
                                       Trunc(hit.textureCoord.y * static_cast<float>(texHeight)));
        CreateAreaLockMask(x, y);
    }
    if (!BoardRaycast()) {
        wentOutside = true;
        return false;
    }
    UpdatePosition();
    const int x = Trunc(pixelUV.x);
    const int y = Trunc(pixelUV.y);
    if (drawMode == DrawMode::Spray) {
        lastPaintedSprayModePos = screen;
        DrawSprayBrush(x, y);
        MarkStampRows(y);
    } else if (drawMode == DrawMode::Sticker) {
        DrawSticker(x, y);
        MarkStampRows(y);
    }
    textureNeedsUpdate = true;
    return true;
}

void ColoringBookManager::PaintAt(int x, int y, Vec2 screen) {
    switch (drawMode) {
    case DrawMode::Pencil:
        if (paintBucketMode) {
            Fill(x, y, maskTex ? &ColoringBookManager::FloodFillMaskOnlyWithThreshold
                               : &ColoringBookManager::FloodFillWithTreshold);
        } else {
            Dab(x, y, &ColoringBookManager::DrawCircle);
        }
        break;
    case DrawMode::Marker:
        Dab(x, y, &ColoringBookManager::DrawAdditiveCircle);
        break;
    case DrawMode::Spray: {
        const float spacing = static_cast<float>(2 * sprayModeWidthHalf) / 3.0f;
        if (Distance(lastPaintedSprayModePos, screen) >= spacing) {
            lastPaintedSprayModePos = screen;
            DrawSprayBrush(x, y);
            MarkStampRows(y);
        }
        break;
    }
    case DrawMode::Sticker:
        break; // stamped once, in the press stage
    case DrawMode::Pattern:
        if (paintBucketMode) {
            Fill(x, y, maskTex ? &ColoringBookManager::FloodFillPatternMaskOnlyWithThreshold
                               : &ColoringBookManager::FloodFillPatternWithTreshold);
        } else {
            Dab(x, y, &ColoringBookManager::DrawPatternCircle);
        }
        break;
    case DrawMode::Magic:
        Dab(x, y, &ColoringBookManager::DrawMagicCircle);
        break;
    }
}

void ColoringBookManager::Dab(int x, int y, CanvasOperation dab) {
    (this->*dab)(x, y);
    MarkRowsChanged(y - brushSize, y + brushSize + 1);
}

void ColoringBookManager::Fill(int x, int y, CanvasOperation fill) {
    const auto [cx, cy] = OntoCanvas(x, y);
    (this->*fill)(cx, cy);
    MarkRowsChanged(0, texHeight);
}

void ColoringBookManager::MarkStampRows(int y) {
    // A stamp is at most 5 * brushSize high and may be pushed back inside the canvas by up to its
    // own height, so this band always covers it.
    const int reach = 10 * brushSize + 2;
    MarkRowsChanged(y - reach, y + reach);
}

void ColoringBookManager::LineStage(bool pressed) {
    if (pressed) {
        if (!BoardRaycast()) {
            return;
        }
        pixelUVOld = pixelUV;
    }
    if (!(Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize))) {
        return;
    }
    switch (drawMode) {
    case DrawMode::Pencil:
        DrawLine(pixelUVOld, pixelUV);
        break;
    case DrawMode::Marker:
        DrawAdditiveLine(pixelUVOld, pixelUV);
        break;
    case DrawMode::Pattern:
        if (!paintBucketMode) {
            DrawLineWithPattern(pixelUVOld, pixelUV);
        }
        break;
    case DrawMode::Magic:
        DrawMagicLine(pixelUVOld, pixelUV);
        break;
    case DrawMode::Spray:
    case DrawMode::Sticker:
        break;
    }
    MarkRowsChanged(Trunc(std::min(pixelUVOld.y, pixelUV.y)) - brushSize - 1,
                    Trunc(std::max(pixelUVOld.y, pixelUV.y)) + brushSize + 2);
    pixelUVOld = pixelUV;
    textureNeedsUpdate = true;
}

} // namespace quillory
