// The per-frame stroke loop: reads the primary pointer once per frame and turns a press, a hold
// or a release over the board into canvas positions and tool calls, in a fixed order of stages.
// A held frame first runs the line stage through every position the pointer passed on its way.
// Which calls a stage makes is the current tool's row of the tool table (ColoringBookManagerTools.cpp).
#include <algorithm>
#include <cmath>

#include "board/ColoringBookManager.h"
#include "platform/Services.h"

namespace quillory {

namespace {

constexpr float kMagicColorInterval = 0.1f; // seconds of game time
constexpr int kBoardLayerMask = 1;          // layer 0 only
constexpr std::string_view kBoardName = "PaintingBoard";
// The first press this soon after the release of the tap that opened the board is that tap's
// second half.
// The margin keeps a press exactly this long after it (18 frames at 60 Hz) inside, whatever the
// rounding of the summed frame steps.
constexpr double kDoubleTapSeconds = 0.3 + 1e-9;

int Trunc(float value) {
    return static_cast<int>(value);
}

} // namespace

void ColoringBookManager::OnLateFrame() {
    ChangeMagicColor();
    if (!TwoFingerGesture()) {
        MousePaint();
    }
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
    return BoardRaycastAt(Platform().input->Pointer().position);
}

bool ColoringBookManager::BoardRaycastAt(Vec2 screen) {
    Camera* camera = m_MainCamera;
    if (camera == nullptr) {
        return false;
    }
    const Ray ray = camera->ScreenPointToRay(screen);
    RaycastHit result;
    if (!Platform().physics->Raycast(ray, result, std::numeric_limits<float>::infinity(), kBoardLayerMask)) {
        return false;
    }
    hit = result;
    return true;
}

void ColoringBookManager::UpdatePosition() {
    pixelUVOld = pixelUV;
    pixelUV = {hit.textureCoord.x * static_cast<float>(texWidth),
               hit.textureCoord.y * static_cast<float>(texHeight)};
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
    const bool overBoard = down && PointerOverBoard(pointer.position);
    if (pointer.pressed) {
        strokeOwned = PressOwnsStroke(overBoard);
        if (strokeOwned) {
            RememberStrokeStart();
        }
        openingReleaseSeconds = Input::kNever; // only the first press can be the double tap's half
    }
    if (down && !overBoard) {
        return;
    }
    if (clickOnUI || !strokeOwned) {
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
        if (Tool(drawMode).history == StrokeHistory::Snapshot) {
            RecordSnapshot();
        }
    }
    if (down) {
        for (const Vec2 passed : pointer.path) {
            PassThrough(passed);
        }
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

bool ColoringBookManager::PressOwnsStroke(bool overBoard) const {
    const double sinceOpening = Platform().clock->SinceStart() - openingReleaseSeconds;
    return overBoard && !clickOnUI && !(sinceOpening <= kDoubleTapSeconds);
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
    const ToolRow& tool = Tool(drawMode);
    if (tool.spacedStamp != nullptr) {
        lastPaintedSprayModePos = screen; // the spacing counts from the press
    }
    if (tool.pressStamp != nullptr) {
        StampAt(Trunc(pixelUV.x), Trunc(pixelUV.y), tool.pressStamp);
    }
    textureNeedsUpdate = true;
    return true;
}

void ColoringBookManager::PassThrough(Vec2 screen) {
    const ToolRow& tool = Tool(drawMode);
    if (tool.line == nullptr || (paintBucketMode && tool.lineWithBucket == BucketLine::Skipped)) {
        return; // a tool without a line stamps or fills where the frame ends only
    }
    if (!BoardRaycastAt(screen)) {
        wentOutside = true;
        return;
    }
    // As a held frame of its own would, but a fill runs only where the frame ends.
    UpdatePosition();
    if (!paintBucketMode && tool.dab != nullptr) {
        Dab(Trunc(pixelUV.x), Trunc(pixelUV.y), tool.dab);
    }
    textureNeedsUpdate = true;
    LineStage(false);
}

void ColoringBookManager::PaintAt(int x, int y, Vec2 screen) {
    const ToolRow& tool = Tool(drawMode);
    if (paintBucketMode && tool.UsesBucket()) {
        Fill(x, y, maskTex ? tool.fill.outline : tool.fill.blank);
    } else if (tool.dab != nullptr) {
        Dab(x, y, tool.dab);
    } else if (tool.spacedStamp != nullptr) {
        const float spacing = static_cast<float>(2 * sprayModeWidthHalf) / 3.0f; // screen pixels
        if (Distance(lastPaintedSprayModePos, screen) >= spacing) {
            lastPaintedSprayModePos = screen;
            StampAt(x, y, tool.spacedStamp);
        }
    }
}

void ColoringBookManager::Dab(int x, int y, CanvasOperation dab) {
    (this->*dab)(x, y);
    MarkAreaChanged(x - brushSize, y - brushSize, x + brushSize + 1, y + brushSize + 1);
}

void ColoringBookManager::Fill(int x, int y, CanvasOperation fill) {
    const auto [cx, cy] = OntoCanvas(x, y);
    (this->*fill)(cx, cy);
    // Every fill leaves its region in the lock mask: the history's tiles are those it meets.
    MarkRowsChanged(0, texHeight);
    historyTouched.MarkRegion(lockMaskPixels);
}

void ColoringBookManager::StampAt(int x, int y, CanvasOperation stamp) {
    (this->*stamp)(x, y);
    MarkStampArea(x, y);
}

void ColoringBookManager::MarkStampArea(int x, int y) {
    // A stamp is at most 5 * brushSize wide and high and may be pushed back inside the canvas by up
    // to its own size, so this square always covers it.
    const int reach = 10 * brushSize + 2;
    MarkAreaChanged(x - reach, y - reach, x + reach, y + reach);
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
    const ToolRow& tool = Tool(drawMode);
    if (tool.line != nullptr && !(paintBucketMode && tool.lineWithBucket == BucketLine::Skipped)) {
        (this->*tool.line)(pixelUVOld, pixelUV);
    }
    MarkAreaChanged(Trunc(std::min(pixelUVOld.x, pixelUV.x)) - brushSize - 1,
                    Trunc(std::min(pixelUVOld.y, pixelUV.y)) - brushSize - 1,
                    Trunc(std::max(pixelUVOld.x, pixelUV.x)) + brushSize + 2,
                    Trunc(std::max(pixelUVOld.y, pixelUV.y)) + brushSize + 2);
    pixelUVOld = pixelUV;
    textureNeedsUpdate = true;
}

} // namespace quillory
