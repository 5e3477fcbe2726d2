// The carousel's per-frame update, run after all other per-frame work (the scroll view's drag and
// glide included, so the strip's position is this frame's):
//   1. touch tracking: while the pointer is down, the glide target follows the strip;
//   2. snapping: released and slower than kSnapSpeed, glide to the tile whose window holds the strip;
//      let go faster (a fling), glide at once to the tile the fling heads for, one tile on at most;
//      either way the glide ends the scroll view's own inertia;
//   3. focus scaling of the current tile and its neighbours;
//   4. gliding a tenth of the remaining way, settling within one unit;
//   5. button states from where the strip now stands.
// Also the button steps and the buttons' look.
#include <algorithm>
#include <cmath>

#include "browser/ScrollListManager.h"
#include "platform/Services.h"

namespace quillory {

namespace {

// Scroll view speed along the list, in units per second, below which a released strip snaps.
constexpr float kSnapSpeed = 100.0f;
// Distance in units below which a glide has arrived.
constexpr float kArrivalDistance = 1.0f;
// How long a button step holds the strip against touches and further steps, in seconds of game time.
constexpr double kButtonHoldSeconds = 0.4;
constexpr Color kUnavailableTint{1.0f, 1.0f, 1.0f, 0.3f};

enum class ButtonLook { Available, Unavailable };

// An unavailable button is faded and ignores clicks.
void ApplyLook(SceneObject* button, ButtonLook look) {
    if (button == nullptr) {
        return;
    }
    if (auto* image = button->Get<UiImage>()) {
        image->color = look == ButtonLook::Available ? kWhite : kUnavailableTint;
    }
    if (auto* control = button->Get<UiButton>()) {
        control->interactable = look == ButtonLook::Available;
    }
}

} // namespace

void ScrollListManager::OnLateFrame() {
    TrackTouch();
    Snap();
    ScaleFocusedTiles();
    Glide();
    UpdateButtons();
}

void ScrollListManager::TrackTouch() {
    const PointerState& pointer = Platform().input->Pointer();
    if ((pointer.pressed || pointer.held) && !buttonPressed) {
        SetCurrentCharacter();
        newLerpPosition = ListPosition(); // a running glide ends this frame, where the finger holds it
    }
}

void ScrollListManager::Snap() {
    const Vec2 velocity = m_ScrollView->velocity;
    const float along = horizontalList ? velocity.x : velocity.y;
    const bool flung = Platform().input->Pointer().released && !(std::fabs(along) < kSnapSpeed);
    if (!lerping && flung) {
        GlideToWindowAt(FlingAim(along));
    } else if (!lerping && std::fabs(along) < kSnapSpeed) {
        SetLerpPositionToClosestSnapPoint();
    } else {
        SetCurrentCharacter();
        return;
    }
    // Once the glide has its target, the scroll view's own inertia would pull against it (and
    // past the tile) for seconds: the glide alone moves the strip from here on.
    if (lerping && !Platform().input->Pointer().held) {
        m_ScrollView->velocity = {0.0f, 0.0f};
    }
}

float ScrollListManager::FlingAim(float velocity) const {
    // Where the scroll view's inertia would have stopped the strip (the speed falls by the
    // deceleration rate every second, so the whole glide is v / ln(1 / rate)), but at most half a
    // pitch beyond the release: the strip goes on to the next tile at most, and the glide of at most
    // one pitch arrives within 59 frames.
    const float position = AlongList(ListPosition());
    const float rate = std::clamp(m_ScrollView->decelerationRate, 1e-6f, 0.999f);
    const float flingDistance = m_ScrollView->inertia ? velocity / std::log(1.0f / rate) : 0.0f;
    const float reach = currentCharCheckTemp;
    const float first = snapPositions.front();
    const float last = snapPositions.back();
    return std::clamp(position + std::clamp(flingDistance, -reach, reach), std::min(first, last),
                      std::max(first, last));
}

float ScrollListManager::FocusScale(float distance) const {
    const float f = focusedElementScale;
    const float u = unfocusedElementsScale;
    const float s = std::fabs(std::fabs(distance) * (f - u) / std::fabs(2.0f * currentCharCheckTemp) - f);
    return u < s && s <= f ? s : u;
}

void ScrollListManager::ScaleFocusedTiles() {
    const int n = TileCount();
    if (n == 0) {
        return;
    }
    const int c = currentCharacter;
    const Vec3 position = ListPosition();
    // The distance of the strip from tile c's snap point; in a column snapPositions[c] + y equals
    // the distance from snapPositions[n - 1 - c], by the symmetry of the snap points.
    const float snap = snapPositions[static_cast<size_t>(c)];
    const float distance = horizontalList ? snap - position.x : snap + position.y;
    const float pitch = 2.0f * currentCharCheckTemp;
    // A list of one tile has no neighbour on either side.
    if (c > 0) {
        SetTileScale(c - 1, FocusScale(distance + pitch));
    }
    SetTileScale(c, FocusScale(distance));
    if (c + 1 < n) {
        SetTileScale(c + 1, FocusScale(distance - pitch));
    }
}

void ScrollListManager::Glide() {
    if (!lerping) {
        return;
    }
    const float t = std::clamp(lerpingSpeed, 0.0f, 1.0f);
    const Vec3 old = ListPosition();
    const Vec3 moved = old + (newLerpPosition - old) * t;
    if ((moved - newLerpPosition).Length() >= kArrivalDistance) {
        SetListPosition(moved);
        return;
    }
    SetListPosition(newLerpPosition);
    m_ScrollView->velocity = {0.0f, 0.0f};
    lerping = false;
    for (int tile = 0; tile < TileCount(); ++tile) {
        if (tile != currentCharacter) {
            SetTileScale(tile, unfocusedElementsScale);
        }
    }
}

void ScrollListManager::UpdateButtons() {
    if (snapPositions.empty()) {
        SetButtonInactive(forwardButton);
        SetButtonInactive(backwardButton);
        return;
    }
    const float first = snapPositions.front();
    const float last = snapPositions.back();
    // Half the spacing with its sign: overlapping tiles grey a button out just before its end.
    const float margin = spacing * 0.5f;
    const float along = AlongList(ListPosition());
    SceneObject* towardsLast = horizontalList ? forwardButton : backwardButton;
    SceneObject* towardsFirst = horizontalList ? backwardButton : forwardButton;
    if (along > last - margin) {
        SetButtonActive(towardsLast);
    } else {
        SetButtonInactive(towardsLast);
    }
    if (along < first + margin) {
        SetButtonActive(towardsFirst);
    } else {
        SetButtonInactive(towardsFirst);
    }
}

void ScrollListManager::BackwardButtonPressed() {
    if (currentCharacter <= 0 || buttonPressed) {
        return;
    }
    StepTo(currentCharacter - 1);
}

void ScrollListManager::ForwardButtonPressed() {
    if (currentCharacter >= TileCount() - 1 || buttonPressed) {
        return;
    }
    StepTo(currentCharacter + 1);
}

void ScrollListManager::StepTo(int tile) {
    buttonPressed = true;
    currentCharacter = tile;
    const Vec3 position = ListPosition();
    const float snap = snapPositions[static_cast<size_t>(SnapOfTile(tile))];
    newLerpPosition = horizontalList ? Vec3{snap, position.y, 0.0f} : Vec3{position.x, snap, 0.0f};
    lerping = true;
    Platform().routines->Start(*this, ButtonPressed());
}

Routine ScrollListManager::ButtonPressed() {
    co_await WaitSeconds{kButtonHoldSeconds};
    buttonPressed = false;
}

void ScrollListManager::SetButtonActive(SceneObject* button) const {
    if (useButtons) {
        ApplyLook(button, ButtonLook::Available);
    }
}

void ScrollListManager::SetButtonInactive(SceneObject* button) const {
    if (useButtons) {
        ApplyLook(button, ButtonLook::Unavailable);
    }
}

} // namespace quillory
