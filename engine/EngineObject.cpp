/*
 * Implements a scene tree node that answers questions about itself directly but leaves
 * reparenting, destruction and keeping to its SceneWorld, which also hears of new components and
 * activity changes.
 */
#include "engine/EngineObject.h"

#include <cassert>

#include "engine/SceneWorld.h"

namespace quillory {

EngineObject::EngineObject(SceneWorld& world, std::string name) : world_(world), name_(std::move(name)) {}

bool EngineObject::ActiveInHierarchy() const {
    for (const EngineObject* object = this; object != nullptr; object = object->parent_) {
        if (!object->activeSelf_) {
            return false;
        }
    }
    return true;
}

// The world is told only if the effective state changes. Under an inactive parent the flag flips
// silently and counts once the parent becomes active.
void EngineObject::SetActive(bool active) {
    if (active == activeSelf_) {
        return;
    }
    const bool before = ActiveInHierarchy();
    activeSelf_ = active;
    if (ActiveInHierarchy() != before) {
        world_.NotifyActivity(*this, before ? Activity::Inactive : Activity::Active);
    }
}

void EngineObject::SetParent(SceneObject* parent) {
    // Every scene object in this engine is an EngineObject.
    world_.Reparent(*this, static_cast<EngineObject*>(parent));
}

SceneObject& EngineObject::Child(int index) const {
    assert(index >= 0 && index < ChildCount());
    return *children_[static_cast<size_t>(index)];
}

void EngineObject::Destroy() {
    world_.Destroy(*this);
}

void EngineObject::KeepAcrossScenes() {
    world_.Keep(*this);
}

Component& EngineObject::ComponentAt(int index) const {
    assert(index >= 0 && index < ComponentCount());
    return *slots_[static_cast<size_t>(index)].component;
}

// The component is attached before it is stored and announced, so its hooks can use its object and
// services. The new slot is the last one, hence the index.
void EngineObject::AddComponent(std::unique_ptr<Component> component) {
    component->AttachTo(*this, world_.GetServices());
    slots_.push_back(ComponentSlot{std::move(component)});
    world_.NotifyAdded(*this, SlotCount() - 1);
}

} // namespace quillory
