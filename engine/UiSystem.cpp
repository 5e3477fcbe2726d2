/*
 * Works out rectangles on demand by climbing the parents and keeps none of them, so a moved or
 * rescaled ancestor counts from the next query on. Hit tests use the same rectangles, first the
 * element's own and then the clips above it. Placement and scale climb differently: one skips
 * ancestors without a UiRect, the other multiplies the scales of all of them.
 */
#include "engine/UiSystem.h"

#include <algorithm>

#include "engine/GridArranger.h"

namespace quillory {

namespace {

const SceneObject* LayoutParent(const SceneObject& object) {
    for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->Get<UiRect>() != nullptr) {
            return up;
        }
    }
    return nullptr;
}

} // namespace

// Null gives {1, 1}, so ScreenRect can ask for the scale above a root object.
Vec2 UiSystem::HierarchyScale(const SceneObject* object) {
    Vec2 scale{1.0f, 1.0f};
    for (; object != nullptr; object = object->Parent()) {
        const Vec3& local = object->GetTransform().localScale;
        scale = {scale.x * local.x, scale.y * local.y};
    }
    return scale;
}

RectF UiSystem::Intersect(RectF a, RectF b) {
    const float left = std::max(a.x, b.x);
    const float bottom = std::max(a.y, b.y);
    const float right = std::min(a.x + a.width, b.x + b.width);
    const float top = std::min(a.y + a.height, b.y + b.height);
    // Without the clamp, spans 0 to 10 and 20 to 30 would give a width of 10 - 20 = -10 instead of
    // 0.
    return {left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void UiSystem::ArrangeLayouts() const {
    for (EngineObject* object : world_.LiveObjects()) {
        GridArranger::Arrange(*object);
    }
}

// Starts at the parent, so a scroll view never clips itself. No value means unclipped, while a
// zero-sized rectangle means the clips share no area.
std::optional<RectF> UiSystem::ClipRect(const SceneObject& object) const {
    std::optional<RectF> clip;
    for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        const ScrollView* view = up->Get<ScrollView>();
        if (view != nullptr && view->clipContent && up->Get<UiRect>() != nullptr) {
            const RectF rect = ScreenRect(*up);
            clip = clip ? Intersect(*clip, rect) : rect;
        }
    }
    return clip;
}

RectF UiSystem::ScreenRect(const SceneObject& object) const {
    // Asked before this frame's layout pass (or after a change to the grid), a grid child is
    // placed in its cell now.
    GridArranger::Place(object);
    const SceneObject* layoutParent = LayoutParent(object);
    const RectF outer = layoutParent != nullptr ? ScreenRect(*layoutParent)
                                                : RectF{0.0f, 0.0f, static_cast<float>(screenWidth_),
                                                        static_cast<float>(screenHeight_)};
    const UiRect* rect = object.Get<UiRect>();
    if (rect == nullptr) {
        return outer;
    }
    // Offsets inside the parent are in the parent's units, so the parent's scale applies to them;
    // the object's own scale adds to that for its size, about its pivot.
    const Vec2 parentScale = HierarchyScale(object.Parent());
    const Vec2 scale = HierarchyScale(&object);
    // The anchor takes a share of `outer`, already in screen units, so only the position needs
    // scaling. With outer x 100 and width 200, anchor 0.5, position 10 and parent scale 2, the
    // pivot lands at 100 + 100 + 20 = 220; a size of 50 at own scale 0.5 stays 50 wide, and pivot
    // 0.5 puts the left edge at 195.
    const Vec2 pivotAt{outer.x + rect->anchor.x * outer.width + rect->position.x * parentScale.x,
                       outer.y + rect->anchor.y * outer.height + rect->position.y * parentScale.y};
    const Vec2 size{rect->size.x * scale.x, rect->size.y * scale.y};
    return {pivotAt.x - rect->pivot.x * size.x, pivotAt.y - rect->pivot.y * size.y, size.x, size.y};
}

bool UiSystem::IsHitTarget(const SceneObject& object) {
    const UiImage* image = object.Get<UiImage>();
    return image != nullptr && image->raycastTarget && object.Get<UiRect>() != nullptr &&
           object.ActiveInHierarchy();
}

std::vector<SceneObject*> UiSystem::ElementsUnder(Vec2 screenPoint) const {
    // The reverse walk below needs LiveObjects to list objects in drawing order.
    const std::vector<EngineObject*> objects = world_.LiveObjects();
    std::vector<SceneObject*> hits;
    // Drawing follows the hierarchy, so the last object drawn is the topmost one.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (!IsHitTarget(**it) || !ScreenRect(**it).Contains(screenPoint)) {
            continue;
        }
        if (const std::optional<RectF> clip = ClipRect(**it); !clip || clip->Contains(screenPoint)) {
            hits.push_back(*it);
        }
    }
    return hits;
}

} // namespace quillory
