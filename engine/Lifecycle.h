// Calls the component hooks at their moments: OnCreate once the scene is built (at once for a later
// component), OnEnable on activation, OnStart before the first OnFrame, OnFrame and OnLateFrame, and
// OnDestroy before freeing. Passes work on a copy of the object list, so hooks may change the tree.
#pragma once

#include "engine/SceneWorld.h"

namespace quillory {

class Lifecycle {
public:
    explicit Lifecycle(SceneWorld& world) : world_(world) {}

    // While a scene builder runs, components are attached but not created.
    void BeginSceneBuild() { building_ = true; }
    // OnCreate for every component in tree order, then OnEnable for the active ones.
    void EndSceneBuild();

    void ComponentAdded(EngineObject& object, int slot);
    // OnEnable for the components of an object that has just become active in the hierarchy.
    void Enable(EngineObject& object);
    // Marks the components of an object that has just become inactive; they are enabled again later.
    void Disable(EngineObject& object);

    // Frame step 3: OnStart where it has not run, then OnFrame.
    void RunStartAndFrame();
    // Frame step 5.
    void RunLateFrame();
    // Before an object is freed.
    void RunDestroyHooks(EngineObject& object);
    // OnAppNotice for every created component of every live object, active or not: an inactive
    // one may still hold what must be kept.
    void Notify(AppNotice notice);

private:
    void CreateSlot(EngineObject& object, int slot);
    void EnableSlot(EngineObject& object, int slot);

    SceneWorld& world_;
    bool building_ = false;
};

} // namespace quillory
