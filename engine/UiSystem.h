// UI layout and hit queries. A rectangle is placed inside its layout parent's (the nearest
// ancestor with a UiRect, or the screen); local scales of the object and its ancestors scale
// it about its pivot and scale what lies inside it.
#pragma once

#include <vector>

#include "engine/SceneWorld.h"
#include "platform/Ui.h"

namespace quillory {

class UiSystem : public UiQuery {
public:
    UiSystem(const SceneWorld& world, int screenWidth, int screenHeight)
        : world_(world), screenWidth_(screenWidth), screenHeight_(screenHeight) {}

    std::vector<SceneObject*> ElementsUnder(Vec2 screenPoint) const override;
    // An object without a UiRect fills its layout parent's rectangle.
    RectF ScreenRect(const SceneObject& object) const override;

    // Whether the raycaster reports this object: active, with a UiRect and a raycast-target image.
    static bool IsHitTarget(const SceneObject& object);

private:
    const SceneWorld& world_;
    int screenWidth_;
    int screenHeight_;
};

} // namespace quillory
