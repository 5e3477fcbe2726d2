#include "engine/ScrollDragStage.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace quillory {

namespace {

// Whether `target` is one of `node`'s descendants, compared by address only: a content pointer
// left behind by a destroyed object is never followed.
bool Holds(const SceneObject& node, const SceneObject* target) {
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (&node.Child(i) == target) {
            return true;
        }
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        if (Holds(node.Child(i), target)) {
            return true;
        }
    }
    return false;
}

struct AxisBounds {
    ScrollRange range;
    float viewLength = 0.0f;
};

// Along one axis, in screen pixels: the content's low edge may go from the view's high edge
// minus the content's length to the view's low edge (the other way round for content shorter
// than the view); `scale` turns screen pixels into the content's local units.
AxisBounds Along(float position, float contentLow, float contentLength, float viewLow, float viewLength,
                 float scale) {
    if (scale == 0.0f) {
        return {{position, position}, 0.0f};
    }
    const float flush = viewLow + viewLength - contentLength;
    const float lowest = std::min(viewLow, flush);
    const float highest = std::max(viewLow, flush);
    return {{position + (lowest - contentLow) / scale, position + (highest - contentLow) / scale},
            viewLength / std::fabs(scale)};
}

} // namespace

ScrollDragStage::ScrollDragStage(const SceneWorld& world, const UiSystem& ui, const GameClock& clock,
                                 std::function<void()> takePress)
    : world_(world), ui_(ui), clock_(clock), takePress_(std::move(takePress)) {}

SceneObject* ScrollDragStage::ContentOf(const ScrollView& view) {
    SceneObject* content = view.content;
    if (content == nullptr || !Holds(view.Owner(), content)) {
        return nullptr;
    }
    const bool usable =
        content->IsAlive() && content->ActiveInHierarchy() && content->Get<UiRect>() != nullptr;
    return usable ? content : nullptr;
}

void ScrollDragStage::Handle(const UiPointerFrame& frame) {
    const PointerState& pointer = frame.pointer;
    if (pointer.pressed) {
        drag_ = {};
        if (ScrollView* view = ViewToPress(frame)) {
            Begin(*view, pointer.position);
        }
    }
    const ScrollView* dragged = nullptr;
    if (drag_.view != nullptr && (pointer.held || pointer.released)) {
        Follow(pointer);
        dragged = drag_.moving ? drag_.view : nullptr;
    }
    if (!pointer.held) {
        if (drag_.view != nullptr && drag_.moving && !drag_.view->inertia) {
            drag_.view->velocity = {};
        }
        drag_ = {};
    }
    const auto seconds = static_cast<float>(clock_.FrameDelta());
    for (EngineObject* object : world_.LiveObjects()) {
        ScrollView* view = object->Get<ScrollView>();
        if (view != nullptr && view != dragged && object->ActiveInHierarchy()) {
            Settle(*view, seconds);
        }
        if (const SceneObject* content = view != nullptr ? ContentOf(*view) : nullptr) {
            lastPositions_[view] = content->Get<UiRect>()->position;
        }
    }
}

void ScrollDragStage::Forget(const SceneObject& object) {
    if (drag_.view != nullptr && &drag_.view->Owner() == &object) {
        drag_ = {};
    }
    if (const ScrollView* view = object.Get<ScrollView>()) {
        lastPositions_.erase(view);
    }
}

// The nearest view holding the topmost element under the pointer; else the last view drawn
// above that element (or above nothing) whose rectangle holds the pointer, so a view's empty
// area takes presses too.
ScrollView* ScrollDragStage::ViewToPress(const UiPointerFrame& frame) const {
    const SceneObject* top = frame.underPointer.empty() ? nullptr : frame.underPointer.front();
    for (const SceneObject* up = top; up != nullptr; up = up->Parent()) {
        if (ScrollView* view = up->Get<ScrollView>(); view != nullptr && ContentOf(*view) != nullptr) {
            return view;
        }
    }
    const Vec2 at = frame.pointer.position;
    ScrollView* found = nullptr;
    bool aboveTop = top == nullptr;
    for (EngineObject* object : world_.LiveObjects()) {
        if (object == top) {
            aboveTop = true;
            continue;
        }
        ScrollView* view = object->Get<ScrollView>();
        if (!aboveTop || view == nullptr || !object->ActiveInHierarchy() || ContentOf(*view) == nullptr) {
            continue;
        }
        const std::optional<RectF> clip = ui_.ClipRect(*object);
        if (ui_.ScreenRect(*object).Contains(at) && (!clip || clip->Contains(at))) {
            found = view;
        }
    }
    return found;
}

void ScrollDragStage::Begin(ScrollView& view, Vec2 at) {
    const Vec2 position = ContentOf(view)->Get<UiRect>()->position;
    drag_.view = &view;
    drag_.pressedAt = at;
    drag_.startPosition = position;
    drag_.samples.push_back({clock_.SinceStart(), position});
    // The touch that stops a moving list is no click on what it shows. The buttons take the press
    // after this stage, so they lose it on the next frame, before any release can click.
    drag_.stopped = Moving(view, position);
    view.velocity = {}; // a touch stops the glide
}

bool ScrollDragStage::Moving(const ScrollView& view, Vec2 position) const {
    if (!(view.velocity == Vec2{})) {
        return true;
    }
    const auto last = lastPositions_.find(&view);
    return last != lastPositions_.end() && (last->second - position).Length() > kRestDistance;
}

void ScrollDragStage::Follow(const PointerState& pointer) {
    const Vec2 at = pointer.position;
    ScrollView& view = *drag_.view;
    SceneObject* content = ContentOf(view);
    if (content == nullptr || !view.Owner().ActiveInHierarchy()) {
        drag_ = {};
        return;
    }
    if (drag_.stopped && !pointer.pressed) {
        drag_.stopped = false;
        takePress_();
    }
    UiRect& rect = *content->Get<UiRect>();
    const Vec2 moved = at - drag_.pressedAt;
    if (!drag_.moving && moved.Length() > kDragThreshold) {
        drag_.moving = true;
        takePress_();
    }
    if (drag_.moving) {
        // The content keeps the offset it had under the pointer at the press.
        const Vec2 scale = UiSystem::HierarchyScale(content->Parent());
        const Bounds bounds = BoundsOf(view, *content);
        if (view.horizontal && scale.x != 0.0f) {
            rect.position.x = ScrollMotion::Resisted(drag_.startPosition.x + moved.x / scale.x, bounds.x,
                                                     bounds.viewLength.x);
        }
        if (view.vertical && scale.y != 0.0f) {
            rect.position.y = ScrollMotion::Resisted(drag_.startPosition.y + moved.y / scale.y, bounds.y,
                                                     bounds.viewLength.y);
        }
    }
    // A release where the pointer last was is no pause in the movement: it adds no sample.
    if (!pointer.released || !(rect.position == drag_.samples.back().position)) {
        MeasureVelocity(rect.position);
    }
}

// The velocity is the content's movement over the last kVelocityWindow seconds, so a drag that
// stops before the release leaves nothing to glide on.
void ScrollDragStage::MeasureVelocity(Vec2 position) {
    const double now = clock_.SinceStart();
    std::deque<Sample>& samples = drag_.samples;
    samples.push_back({now, position});
    while (samples.size() > 2 && samples[1].time <= now - kVelocityWindow) {
        samples.pop_front();
    }
    const double span = now - samples.front().time;
    if (!drag_.moving || span <= 0.0) {
        return;
    }
    const Vec2 speed = (position - samples.front().position) * static_cast<float>(1.0 / span);
    drag_.view->velocity = {drag_.view->horizontal ? speed.x : 0.0f, drag_.view->vertical ? speed.y : 0.0f};
}

void ScrollDragStage::Settle(ScrollView& view, float seconds) const {
    SceneObject* content = ContentOf(view);
    if (content == nullptr) {
        return;
    }
    UiRect& rect = *content->Get<UiRect>();
    const Bounds bounds = BoundsOf(view, *content);
    const auto step = [&](bool enabled, float& position, float& velocity, ScrollRange range) {
        if (!enabled) {
            velocity = 0.0f;
            return;
        }
        const AxisMotion next = ScrollMotion::Step({position, velocity}, range, view, seconds);
        position = next.position;
        velocity = next.velocity;
    };
    step(view.horizontal, rect.position.x, view.velocity.x, bounds.x);
    step(view.vertical, rect.position.y, view.velocity.y, bounds.y);
}

ScrollDragStage::Bounds ScrollDragStage::BoundsOf(const ScrollView& view, const SceneObject& content) const {
    const RectF viewRect = ui_.ScreenRect(view.Owner());
    const RectF contentRect = ui_.ScreenRect(content);
    const Vec2 scale = UiSystem::HierarchyScale(content.Parent());
    const Vec2 position = content.Get<UiRect>()->position;
    const AxisBounds x =
        Along(position.x, contentRect.x, contentRect.width, viewRect.x, viewRect.width, scale.x);
    const AxisBounds y =
        Along(position.y, contentRect.y, contentRect.height, viewRect.y, viewRect.height, scale.y);
    return {x.range, y.range, {x.viewLength, y.viewLength}};
}

} // namespace quillory
