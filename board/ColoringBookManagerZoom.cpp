// Two fingers zoom and pan the board. The zoom is the main camera's orthographicSize (the fitted
// size over the zoom) and the camera object's position, inside the same viewport, so the board ray
// cast maps every touch onto its canvas pixel at any zoom and the brush stays in canvas pixels.
// The canvas quad keeps its fitted corners; the view is held inside it, so zoomed in the canvas
// always covers the whole viewport. A two-finger gesture never paints: a second finger within
// kTakeBackSeconds of the stroke's press takes the stroke back, a later one is ignored.
#include <algorithm>
#include <cmath>

#include "board/ColoringBookManager.h"
#include "platform/Services.h"

namespace quillory {

namespace {

constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 8.0f;
// A second finger this soon after the first finger's press turns the stroke into a gesture; the
// margin keeps exactly this long (9 frames at 60 Hz) inside, whatever the rounding of the steps.
constexpr double kTakeBackSeconds = 0.15 + 1e-9;

} // namespace

void ColoringBookManager::RememberFittedView() {
    if (m_MainCamera == nullptr) {
        return;
    }
    fittedOrthographicSize = m_MainCamera->orthographicSize;
    fittedCameraPosition = m_MainCamera->Owner().GetTransform().localPosition;
    zoom = kMinZoom;
    ShowFitButton();
}

void ColoringBookManager::OnFitButtonClicked() {
    ApplyZoom(kMinZoom, {}, {});
}

void ColoringBookManager::ShowFitButton() {
    if (fitButton != nullptr) {
        fitButton->Owner().SetActive(zoom > kMinZoom);
    }
}

void ColoringBookManager::RememberStrokeStart() {
    strokePressSeconds = Platform().clock->SinceStart();
    strokeStartPixels = pixels; // a full-canvas copy, so a stroke that becomes a gesture can be taken back
}

void ColoringBookManager::TakeBackStroke() {
    if (strokeStartPixels.size() == pixels.size()) {
        pixels = strokeStartPixels;
        // The whole canvas: the stroke's start need not be the picture the history last saw.
        MarkAreaChanged(0, 0, texWidth, texHeight);
        textureNeedsUpdate = true;
    }
    strokeOwned = false; // nothing more of it paints, and its release records nothing
}

bool ColoringBookManager::TwoFingerGesture() {
    const Input& input = *Platform().input;
    const TouchPoint* fingers[2] = {nullptr, nullptr};
    int down = 0;
    for (const TouchPoint& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Up && down < 2) {
            fingers[down++] = &touch;
        }
    }
    if (down < 2 || m_MainCamera == nullptr) {
        const bool ended = gesture.active;
        gesture = {};
        return ended; // the frame the fingers lift is still the gesture's
    }
    if (gesture.refused) {
        return false;
    }
    const Vec2 a = fingers[0]->position;
    const Vec2 b = fingers[1]->position;
    const Vec2 middle = (a + b) * 0.5f;
    const float distance = std::max(1.0f, Distance(a, b));
    if (!gesture.active) {
        const PointerState& pointer = input.Pointer();
        // A pointer pressed in this very frame has begun no stroke yet (the stroke step runs after
        // this), so `strokeOwned` and the press time are still an earlier stroke's: that stroke is
        // neither taken back nor a reason to refuse the fingers landing together.
        if (strokeOwned && pointer.held && !pointer.pressed) {
            if (!(Platform().clock->SinceStart() - strokePressSeconds <= kTakeBackSeconds)) {
                gesture.refused = true; // the stroke had begun in earnest: it goes on
                return false;
            }
            TakeBackStroke();
        }
        strokeOwned = false;
        gesture.active = true;
        gesture.startDistance = distance;
        gesture.startZoom = zoom;
        gesture.anchor = m_MainCamera->ScreenToWorldPoint({middle.x, middle.y, 0.0f});
    }
    ApplyZoom(std::clamp(gesture.startZoom * distance / gesture.startDistance, kMinZoom, kMaxZoom), middle,
              gesture.anchor);
    return true;
}

void ColoringBookManager::ApplyZoom(float newZoom, Vec2 screen, Vec3 world) {
    Camera& camera = *m_MainCamera;
    Transform& transform = camera.Owner().GetTransform();
    zoom = newZoom;
    ShowFitButton();
    if (!(zoom > kMinZoom)) {
        // Exactly the fitted view, so 1x maps every screen pixel as it did before any zoom.
        camera.orthographicSize = fittedOrthographicSize;
        transform.localPosition = fittedCameraPosition;
        return;
    }
    camera.orthographicSize = fittedOrthographicSize / zoom;
    const RectF view = camera.Viewport();
    const double h = camera.orthographicSize;
    const double w = h * view.width / std::max(1.0f, view.height);
    const double fittedH = fittedOrthographicSize;
    const double fittedW = fittedH * view.width / std::max(1.0f, view.height);
    // The eye that puts `world` under `screen`, then held so the view stays on the canvas quad,
    // whose corners are the fitted view's.
    const Vec3 eye = WorldPosition(camera.Owner());
    const Vec3 fittedEye = eye - transform.localPosition + fittedCameraPosition;
    const double x = world.x + w - (screen.x - view.x) * 2.0 * w / std::max(1.0f, view.width);
    const double y = world.y + h - (screen.y - view.y) * 2.0 * h / std::max(1.0f, view.height);
    const double heldX = std::clamp(x, fittedEye.x - fittedW + w, fittedEye.x + fittedW - w);
    const double heldY = std::clamp(y, fittedEye.y - fittedH + h, fittedEye.y + fittedH - h);
    transform.localPosition.x += static_cast<float>(heldX - eye.x);
    transform.localPosition.y += static_cast<float>(heldY - eye.y);
}

} // namespace quillory
