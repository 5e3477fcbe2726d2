// Small helpers that scenes use to put UI together: a root that covers the screen, images and
// buttons placed by anchor, and pictures loaded from the assets folder.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Services.h"

namespace quillory {

struct Placement {
    Vec2 anchor{0.5f, 0.5f}; // point of the parent, 0..1 on each axis
    Vec2 pivot{0.5f, 0.5f};  // point of this rectangle that sits there
    Vec2 position{};         // offset in pixels
    Vec2 size{100.0f, 100.0f};
};

class UiBuilder {
public:
    UiBuilder(SceneControl& scenes, const Services& services) : scenes_(scenes), services_(services) {}

    // The UI root with the event system and the raycaster; everything else goes under it.
    SceneObject& Root();
    SceneObject& Panel(std::string name, SceneObject& parent, const Placement& placement, Color color);
    UiImage& Image(std::string name, SceneObject& parent, const Placement& placement,
                   std::shared_ptr<Sprite> sprite, Color color = kWhite);
    UiButton& Button(std::string name, SceneObject& parent, const Placement& placement,
                     std::shared_ptr<Sprite> icon, std::function<void()> onClick);

    // A whole picture from the assets folder; nullptr when missing (the app reports it).
    std::shared_ptr<Sprite> Picture(std::string_view relativePath) const;
    std::shared_ptr<Texture> LoadTexture(std::string_view relativePath) const;

    // The screen's shorter side in pixels: the unit that button sizes follow.
    float ShortSide() const;
    float Width() const;
    float Height() const;

private:
    SceneControl& scenes_;
    const Services& services_;
    SceneObject* root_ = nullptr;
};

} // namespace quillory
