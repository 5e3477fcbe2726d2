// The event system's frame step: when the active scene has an active EventSystem, it finds the
// elements under the pointer and hands them to each pointer stage in order: the scroll views'
// drags first, so a drag can take a press away from the buttons before they see its release.
#pragma once

#include <memory>
#include <vector>

#include "engine/GameClock.h"
#include "engine/SceneWorld.h"
#include "engine/UiPointerStage.h"
#include "engine/UiSystem.h"

namespace quillory {

class UiEvents {
public:
    UiEvents(const SceneWorld& world, const UiSystem& ui, const GameClock& clock);

    void AddStage(std::unique_ptr<UiPointerStage> stage) { stages_.push_back(std::move(stage)); }
    void Handle(const PointerState& pointer);
    void Forget(const SceneObject& object);

private:
    bool SceneHasEventSystem() const;
    void CancelPresses();

    const SceneWorld& world_;
    const UiSystem& ui_;
    std::vector<std::unique_ptr<UiPointerStage>> stages_;
};

} // namespace quillory
