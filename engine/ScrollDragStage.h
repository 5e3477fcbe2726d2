// The scroll views' pointer stage: a press on a scroll view (or on anything inside it) starts
// tracking; past a small movement it becomes a drag that moves the content's UiRect position
// with the pointer on the view's enabled axes and takes the press away from the buttons (no
// click after a drag). A press on a view whose content is moving (gliding, or moved by the app
// since the last frame) stops it and is taken from the buttons too: it is no click. Views not
// being dragged glide on `velocity` and spring back from past their ends, every frame, reading
// `velocity` as the app left it.
#pragma once

#include <deque>
#include <functional>
#include <unordered_map>

#include "engine/GameClock.h"
#include "engine/SceneWorld.h"
#include "engine/ScrollMotion.h"
#include "engine/UiPointerStage.h"
#include "engine/UiSystem.h"

namespace quillory {

class ScrollDragStage : public UiPointerStage {
public:
    // How far the pointer moves, in screen pixels, before a press on a view becomes a drag.
    static constexpr float kDragThreshold = 10.0f;
    // A strip that moved less than this since the last frame, in its own units, is at rest: the
    // last steps of a glide and float rounding are no movement a child can see.
    static constexpr float kRestDistance = 0.05f;
    // The span of recent movement, in seconds of game time, that a drag's velocity is measured over.
    static constexpr double kVelocityWindow = 0.1;

    // `takePress` makes the other stages drop the press under way.
    ScrollDragStage(const SceneWorld& world, const UiSystem& ui, const GameClock& clock,
                    std::function<void()> takePress);

    void Handle(const UiPointerFrame& frame) override;
    void Forget(const SceneObject& object) override;

    // The view's content, when it is an active object inside the view with a UiRect.
    static SceneObject* ContentOf(const ScrollView& view);

private:
    struct Sample {
        double time = 0.0;
        Vec2 position;
    };
    struct Drag {
        ScrollView* view = nullptr;
        Vec2 pressedAt{};     // screen pixels
        Vec2 startPosition{}; // the content's UiRect position at the press
        bool moving = false;  // past the threshold
        bool stopped = false; // the press stopped moving content: the buttons lose it
        std::deque<Sample> samples;
    };

    ScrollView* ViewToPress(const UiPointerFrame& frame) const;
    void Begin(ScrollView& view, Vec2 at);
    bool Moving(const ScrollView& view, Vec2 position) const;
    void Follow(const PointerState& pointer);
    void MeasureVelocity(Vec2 position);
    void Settle(ScrollView& view, float seconds) const;

    // The content's positions (its UiRect position) that keep it over the view, and the view's
    // length, on x and y, in the content's local units.
    struct Bounds {
        ScrollRange x;
        ScrollRange y;
        Vec2 viewLength;
    };
    Bounds BoundsOf(const ScrollView& view, const SceneObject& content) const;

    const SceneWorld& world_;
    const UiSystem& ui_;
    const GameClock& clock_;
    std::function<void()> takePress_;
    Drag drag_;
    // Where each view's content stood when the stage last ran, to tell content the app moves.
    std::unordered_map<const ScrollView*, Vec2> lastPositions_;
};

} // namespace quillory
