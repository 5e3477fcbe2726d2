// UI layout and hit queries. A rectangle is placed inside its layout parent's (the nearest
// ancestor with a UiRect, or the screen); local scales of the object and its ancestors scale
// it about its pivot and scale what lies inside it. Grid children are placed in their cells
// first, and a clipping scroll view hides what lies outside it from drawing and hit tests.
#pragma once

#include <optional>
#include <vector>

#include "engine/SceneWorld.h"
#include "platform/Ui.h"

namespace quillory {

class UiSystem : public UiQuery {
public:
    UiSystem(const SceneWorld& world, int screenWidth, int screenHeight)
        : world_(world), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    // Clipped-away parts of an element are not under any point.
    std::vector<SceneObject*> ElementsUnder(Vec2 screenPoint) const override;
    // An object without a UiRect fills its layout parent's rectangle.
    RectF ScreenRect(const SceneObject& object) const override;

    void SetScreenSize(int width, int height) {
        screenWidth_ = width;
        screenHeight_ = height;
    }

    // The layout pass: places the children of every active grid in the scene.
    void ArrangeLayouts() const;
    // Where the object may show: the overlap of the rectangles of the clipping scroll views
    // above it, or nothing when none clips it.
    std::optional<RectF> ClipRect(const SceneObject& object) const;

    // The product of the local scales of the object and all its ancestors, on x and y.
    static Vec2 HierarchyScale(const SceneObject* object);
    // The overlap of two rectangles; zero width or height when they do not meet.
    static RectF Intersect(RectF a, RectF b);

    // Whether the raycaster reports this object: active, with a UiRect and a raycast-target image.
    static bool IsHitTarget(const SceneObject& object);

private:
    const SceneWorld& world_;
    int screenWidth_;
    int screenHeight_;
};

} // namespace quillory
