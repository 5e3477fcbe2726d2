/*
 * Walks objects and their component slots and calls the hooks that are due, as told by the
 * created, enabled and started flags kept in the slots. Creating and enabling set the first two
 * flags, the frame passes pick slots that have both, and started holds OnFrame back until OnStart
 * has run. Hooks can destroy or deactivate objects, so the passes ask again before going on. They
 * hold plain pointers, so a destroyed object must stay allocated until the pass ends.
 */
#include "engine/Lifecycle.h"

#include <vector>

namespace quillory {

namespace {

struct SlotRef {
    EngineObject* object;
    int slot;
};

// The components that may run this frame: created and enabled, on active objects.
std::vector<SlotRef> RunnableSlots(const SceneWorld& world) {
    std::vector<SlotRef> out;
    for (EngineObject* object : world.LiveObjects()) {
        if (!object->ActiveInHierarchy()) {
            continue;
        }
        for (int i = 0; i < object->SlotCount(); ++i) {
            if (object->Slot(i).created && object->Slot(i).enabled) {
                out.push_back({object, i});
            }
        }
    }
    return out;
}

// A hook that an earlier hook of the same pass made pointless is skipped.
bool StillRunnable(const SlotRef& ref) {
    return ref.object->IsAlive() && ref.object->ActiveInHierarchy() && ref.object->Slot(ref.slot).enabled;
}

} // namespace

void Lifecycle::EndSceneBuild() {
    // Cleared before the first hook, so that a component added by an OnCreate is created at once
    // through ComponentAdded; the created test below then keeps it from being created twice.
    building_ = false;
    const std::vector<EngineObject*> objects = world_.LiveObjects();
    for (EngineObject* object : objects) {
        // SlotCount is read again each time: an OnCreate may add components to its own object.
        for (int i = 0; i < object->SlotCount() && object->IsAlive(); ++i) {
            if (!object->Slot(i).created) {
                CreateSlot(*object, i);
            }
        }
    }
    for (EngineObject* object : objects) {
        Enable(*object);
    }
}

void Lifecycle::ComponentAdded(EngineObject& object, int slot) {
    if (building_) {
        return;
    }
    CreateSlot(object, slot);
    // Asked only after OnCreate, which may itself have destroyed or deactivated the object.
    if (object.IsAlive() && object.ActiveInHierarchy()) {
        EnableSlot(object, slot);
    }
}

void Lifecycle::Enable(EngineObject& object) {
    for (int i = 0; i < object.SlotCount(); ++i) {
        if (!object.IsAlive() || !object.ActiveInHierarchy()) {
            return;
        }
        if (object.Slot(i).created && !object.Slot(i).enabled) {
            EnableSlot(object, i);
        }
    }
}

void Lifecycle::Disable(EngineObject& object) {
    // No hook runs here. The started flag stays set, so after the next Enable a component gets
    // OnEnable again but no second OnStart.
    for (int i = 0; i < object.SlotCount(); ++i) {
        object.Slot(i).enabled = false;
    }
}

void Lifecycle::RunStartAndFrame() {
    const std::vector<SlotRef> runnable = RunnableSlots(world_);
    for (const SlotRef& ref : runnable) {
        ComponentSlot& slot = ref.object->Slot(ref.slot);
        if (StillRunnable(ref) && !slot.started) {
            slot.started = true;
            slot.component->OnStart();
        }
    }
    for (const SlotRef& ref : runnable) {
        // A component switched off before its turn in the first loop and on again by a later
        // OnStart is runnable here but not started; the test makes its OnFrame wait until OnStart
        // has run.
        if (StillRunnable(ref) && ref.object->Slot(ref.slot).started) {
            ref.object->Slot(ref.slot).component->OnFrame();
        }
    }
}

void Lifecycle::RunLateFrame() {
    for (const SlotRef& ref : RunnableSlots(world_)) {
        if (StillRunnable(ref) && ref.object->Slot(ref.slot).started) {
            ref.object->Slot(ref.slot).component->OnLateFrame();
        }
    }
}

void Lifecycle::RunDestroyHooks(EngineObject& object) {
    for (int i = 0; i < object.SlotCount(); ++i) {
        // Inactive components get OnDestroy too, provided their OnCreate was called.
        if (object.Slot(i).created) {
            object.Slot(i).component->OnDestroy();
        }
    }
}

void Lifecycle::Notify(AppNotice notice) {
    const std::vector<EngineObject*> objects = world_.LiveObjects();
    for (EngineObject* object : objects) {
        for (int i = 0; i < object->SlotCount() && object->IsAlive(); ++i) {
            if (object->Slot(i).created) {
                object->Slot(i).component->OnAppNotice(notice);
            }
        }
    }
}

void Lifecycle::CreateSlot(EngineObject& object, int slot) {
    object.Slot(slot).created = true;
    object.Slot(slot).component->OnCreate();
}

void Lifecycle::EnableSlot(EngineObject& object, int slot) {
    // Set before the hook, so that an Enable of the same object from within OnEnable skips this
    // slot.
    object.Slot(slot).enabled = true;
    object.Slot(slot).component->OnEnable();
}

} // namespace quillory
