// Builds a frame's draw list from the scene: the main camera's background, then the mesh
// renderers of active objects by sorting order (one item per textured material input, in input
// order), then every active UI image in hierarchy order; an image under a clipping scroll view
// carries the view's rectangle as its clip, and one wholly outside it is left out.
#pragma once

#include <span>

#include "engine/DrawList.h"
#include "engine/SceneWorld.h"
#include "engine/UiSystem.h"
#include "platform/Rendering.h"

namespace quillory {

class DrawListBuilder {
public:
    DrawListBuilder(const SceneWorld& world, const UiSystem& ui) : world_(world), ui_(ui) {}

    void Build(int width, int height, DrawList& list) const;

    // The active camera marked main, else the first active camera, else nullptr.
    static Camera* MainCamera(std::span<EngineObject* const> objects);
    // Where a sprite shows inside a rectangle: the whole rectangle, or the largest centred part of
    // the sprite's aspect ratio when the aspect is preserved.
    static RectF FitSprite(RectF rect, const Sprite& sprite, bool preserveAspect);

private:
    void AddRenderers(std::span<EngineObject* const> objects, const Camera& camera, DrawList& list) const;
    void AddImages(std::span<EngineObject* const> objects, DrawList& list) const;

    const SceneWorld& world_;
    const UiSystem& ui_;
};

} // namespace quillory
