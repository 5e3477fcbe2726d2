#include "engine/UiSystem.h"

namespace quillory {

namespace {

// The product of the local scales of the object and all its ancestors, on x and y.
Vec2 HierarchyScale(const SceneObject* object) {
    Vec2 scale{1.0f, 1.0f};
    for (; object != nullptr; object = object->Parent()) {
        const Vec3& local = const_cast<SceneObject*>(object)->GetTransform().localScale;
        scale = {scale.x * local.x, scale.y * local.y};
    }
    return scale;
}

const SceneObject* LayoutParent(const SceneObject& object) {
    for (const SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        if (up->Get<UiRect>() != nullptr) {
            return up;
        }
    }
    return nullptr;
}

} // namespace

RectF UiSystem::ScreenRect(const SceneObject& object) const {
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
    const std::vector<EngineObject*> objects = world_.LiveObjects();
    std::vector<SceneObject*> hits;
    // Drawing follows the hierarchy, so the last object drawn is the topmost one.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (IsHitTarget(**it) && ScreenRect(**it).Contains(screenPoint)) {
            hits.push_back(*it);
        }
    }
    return hits;
}

} // namespace quillory
