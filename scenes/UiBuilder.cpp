/*
 * Makes a scene's UI objects, each with a rectangle filled from a Placement. Button builds on
 * Image and adds the click part to the same object, while Panel is a coloured image with no sprite
 * set. Root makes the common parent on first use, and Picture supplies sprites that may be null.
 */
#include "scenes/UiBuilder.h"

#include <algorithm>

namespace quillory {

namespace {

void Place(SceneObject& object, const Placement& placement) {
    auto& rect = object.Add<UiRect>();
    rect.anchor = placement.anchor;
    rect.pivot = placement.pivot;
    rect.position = placement.position;
    rect.size = placement.size;
}

} // namespace

// Without an app the screen counts as 1280 by 720, so layouts still get non-zero sizes.
float UiBuilder::Width() const {
    return services_.app ? static_cast<float>(services_.app->ScreenWidth()) : 1280.0f;
}
float UiBuilder::Height() const {
    return services_.app ? static_cast<float>(services_.app->ScreenHeight()) : 720.0f;
}
float UiBuilder::ShortSide() const {
    return std::min(Width(), Height());
}

SceneObject& UiBuilder::Root() {
    // Made once per builder; a second builder that calls Root in the same scene creates another
    // UiRoot and EventSystem.
    if (root_ == nullptr) {
        root_ = &scenes_.CreateObject("UiRoot");
        Place(*root_, {{0.0f, 0.0f}, {0.0f, 0.0f}, {}, {Width(), Height()}});
        root_->Add<UiRaycaster>();
        scenes_.CreateObject("EventSystem").Add<EventSystem>();
    }
    return *root_;
}

SceneObject& UiBuilder::Panel(std::string name, SceneObject& parent, const Placement& placement,
                              Color color) {
    SceneObject& object = scenes_.CreateObject(std::move(name), &parent);
    Place(object, placement);
    auto& image = object.Add<UiImage>();
    image.color = color;
    return object;
}

UiImage& UiBuilder::Image(std::string name, SceneObject& parent, const Placement& placement,
                          std::shared_ptr<Sprite> sprite, Color color) {
    SceneObject& object = scenes_.CreateObject(std::move(name), &parent);
    Place(object, placement);
    auto& image = object.Add<UiImage>();
    image.sprite = std::move(sprite);
    image.color = color;
    return image;
}

UiButton& UiBuilder::Button(std::string name, SceneObject& parent, const Placement& placement,
                            std::shared_ptr<Sprite> icon, std::function<void()> onClick) {
    // Image and button share one object, so the icon can be reached through the button's owner.
    UiImage& image = Image(std::move(name), parent, placement, std::move(icon));
    auto& button = image.Owner().Add<UiButton>();
    if (onClick) {
        button.AddListener(std::move(onClick));
    }
    return button;
}

std::shared_ptr<Texture> UiBuilder::LoadTexture(std::string_view relativePath) const {
    return services_.assets ? services_.assets->LoadTexture(relativePath) : nullptr;
}

std::shared_ptr<Sprite> UiBuilder::Picture(std::string_view relativePath) const {
    auto texture = LoadTexture(relativePath);
    // A null texture, as when there is no assets service, gives a null sprite and is not passed to
    // Whole.
    return texture ? Sprite::Whole(std::move(texture)) : nullptr;
}

} // namespace quillory
