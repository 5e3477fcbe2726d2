// The UI tree: rectangles laid out inside their parent's rectangle, images, buttons, the event
// system that turns pointer presses into clicks, and the raycaster that lists the elements under
// a point. UI is drawn after the world, in hierarchy order (parents before children, children in
// order), so later elements are on top.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Graphics.h"
#include "Math.h"
#include "SceneGraph.h"

namespace quillory {

// A region of a texture shown as one picture. rect is in texture pixels, origin bottom-left.
struct Sprite {
    std::shared_ptr<Texture> texture;
    RectF rect{};
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    static std::shared_ptr<Sprite> Whole(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->rect = {0.0f, 0.0f, static_cast<float>(texture->Width()),
                        static_cast<float>(texture->Height())};
        sprite->texture = std::move(texture);
        sprite->pivot = pivot;
        return sprite;
    }
};

// Placement inside the parent's rectangle (the screen for a root): the point `anchor` of the
// parent (0..1 on each axis) plus `position` pixels is where this rectangle's `pivot` (0..1)
// lies; `size` is in pixels. The object's local scale scales the rectangle about its pivot and
// everything inside it.
class UiRect : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100.0f, 100.0f};
};

class UiImage : public Component {
public:
    std::shared_ptr<Sprite> sprite; // none: a flat rectangle of `color`
    Color color = kWhite;
    bool raycastTarget = true;  // whether the raycaster reports it
    bool preserveAspect = true; // fit the sprite inside the rectangle without stretching
};

class UiButton : public Component {
public:
    bool interactable = true;
    // The pointer went down on it and is still over it: it is drawn pressed. Set by the engine.
    bool held = false;
    // Run in order when a press and a release both land on this button while it is interactable.
    std::vector<std::function<void()>> onClick;

    void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
};

// Lets the pointer drag `content` (a child with a UiRect) inside this object's rectangle, and keeps
// it gliding after release. The content's UiRect position is what moves; the app may read and
// write `velocity` (pixels per second) to stop or steer the glide.
class ScrollView : public Component {
public:
    SceneObject* content = nullptr;
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    Vec2 velocity{};
    float decelerationRate = 0.135f; // part of the speed still left after one second of gliding
    float elasticity = 0.1f;         // seconds to spring back when dragged past an end
    bool clipContent = false;        // draw only what lies inside this rectangle
};

enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

// Places the object's children in a grid of equal cells, filling rows (start axis horizontal) or
// columns (vertical) from the top-left corner, and sets each child's rectangle to the cell.
class GridLayout : public Component {
public:
    Vec2 cellSize{};
    Vec2 spacing{};
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 1;
};

// Marks the scene as having UI input; without one, no clicks or drags are handled.
class EventSystem : public Component {};

// Answers which UI elements are under a screen point. Implemented by the engine.
class UiQuery {
public:
    virtual ~UiQuery() = default;
    // Active images with raycastTarget whose rectangle holds the point, topmost first.
    virtual std::vector<SceneObject*> ElementsUnder(Vec2 screenPoint) const = 0;
    // The object's rectangle on the screen, in pixels, origin bottom-left, scales applied.
    virtual RectF ScreenRect(const SceneObject& object) const = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    UiQuery() = default;
    UiQuery(const UiQuery&) = default;
    UiQuery& operator=(const UiQuery&) = default;
    UiQuery(UiQuery&&) = default;
    UiQuery& operator=(UiQuery&&) = default;
};

class UiRaycaster : public Component {
public:
    // The elements under the point, topmost first; needs the scene's event system.
    std::vector<SceneObject*> Raycast(const EventSystem& eventSystem, Vec2 screenPoint) const;
};

} // namespace quillory
