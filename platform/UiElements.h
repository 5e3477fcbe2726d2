// The one step every piece of code that builds UI repeats: an object with a rectangle placed in
// its parent and an image on it (a flat colour, or a sprite tinted by it).
#pragma once

#include <memory>
#include <string>

#include "Scenes.h"
#include "Ui.h"

namespace quillory {

// A rectangle's placement, as UiRect reads it.
struct UiBox {
    Vec2 anchor{0.5f, 0.5f}; // point of the parent, 0..1 on each axis
    Vec2 pivot{0.5f, 0.5f};  // point of this rectangle that sits there
    Vec2 position{};         // offset in pixels
    Vec2 size{};
};

inline SceneObject& CreateImage(SceneControl& scenes, std::string name, SceneObject* parent, const UiBox& box,
                                Color color, std::shared_ptr<Sprite> sprite = nullptr) {
    SceneObject& object = scenes.CreateObject(std::move(name), parent);
    auto& rect = object.Add<UiRect>();
    rect.anchor = box.anchor;
    rect.pivot = box.pivot;
    rect.position = box.position;
    rect.size = box.size;
    auto& image = object.Add<UiImage>();
    image.color = color;
    image.sprite = std::move(sprite);
    return object;
}

} // namespace quillory
