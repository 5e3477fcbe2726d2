// The engine's scene object: a node of the scene tree that owns its components and remembers,
// per component, which lifecycle hooks have run. Tree changes go through the SceneWorld.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SceneGraph.h"

namespace quillory {

class SceneWorld;

// A component and where it stands in its lifecycle.
struct ComponentSlot {
    std::unique_ptr<Component> component;
    bool created = false; // OnCreate has run
    bool enabled = false; // OnEnable has run since the object last became active
    bool started = false; // OnStart has run
};

class EngineObject : public SceneObject {
public:
    EngineObject(SceneWorld& world, std::string name);

    const std::string& Name() const override { return name_; }
    int Layer() const override { return layer_; }
    void SetLayer(int layer) override { layer_ = layer; }

    bool ActiveSelf() const override { return activeSelf_; }
    bool ActiveInHierarchy() const override;
    void SetActive(bool active) override;

    Transform& GetTransform() override { return transform_; }
    const Transform& GetTransform() const override { return transform_; }
    SceneObject* Parent() const override { return parent_; }
    void SetParent(SceneObject* parent) override;
    int ChildCount() const override { return static_cast<int>(children_.size()); }
    SceneObject& Child(int index) const override;

    void Destroy() override;
    bool IsAlive() const override { return alive_; }
    void KeepAcrossScenes() override;

    int ComponentCount() const override { return static_cast<int>(slots_.size()); }
    Component& ComponentAt(int index) const override;

    // Engine side.
    int SlotCount() const { return static_cast<int>(slots_.size()); }
    ComponentSlot& Slot(int index) { return slots_[static_cast<size_t>(index)]; }
    EngineObject* ParentObject() const { return parent_; }
    const std::vector<EngineObject*>& Children() const { return children_; }
    bool Kept() const { return kept_; }

protected:
    void AddComponent(std::unique_ptr<Component> component) override;

private:
    friend class SceneWorld; // keeps parent, children, liveness and the kept mark consistent

    SceneWorld& world_;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool alive_ = true;
    bool kept_ = false;
    bool freeing_ = false; // its OnDestroy hooks have been run
    Transform transform_{};
    EngineObject* parent_ = nullptr;
    std::vector<EngineObject*> children_;
    std::vector<ComponentSlot> slots_;
};

} // namespace quillory
