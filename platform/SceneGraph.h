// Scene objects carry components; the engine owns both and calls the components at fixed moments
// (creation, enable, start, every frame, once per frame after all other work, destruction).
// A component reaches every platform service through Platform().
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "App.h"
#include "Math.h"

namespace quillory {

class SceneObject;
struct Services;

// Base of everything attached to a scene object. The engine calls the hooks on its main thread:
// OnCreate once when the object's scene has been built (or when added later), OnEnable each time
// the component becomes active, OnStart once before its first frame, OnFrame every frame,
// OnLateFrame every frame after all OnFrame calls and routines, OnDestroy before it is freed;
// OnAppNotice whenever the platform says the app is hidden or quitting.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    Component(Component&&) = delete;
    Component& operator=(Component&&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnDestroy() {}
    virtual void OnAppNotice(AppNotice notice) { (void)notice; }

    // A delayed call by name (see RoutineRunner::CallLater) arrives here.
    virtual void OnNamedCall(std::string_view name) { (void)name; }

    SceneObject& Owner() const { return *owner_; }
    const Services& Platform() const { return *services_; }

    // Called by the engine once, when the component is attached.
    void AttachTo(SceneObject& owner, const Services& services) {
        owner_ = &owner;
        services_ = &services;
    }

private:
    SceneObject* owner_ = nullptr;
    const Services* services_ = nullptr;
};

// Position and scale of an object relative to its parent. There is no rotation in this app.
struct Transform {
    Vec3 localPosition{};
    Vec3 localScale{1.0f, 1.0f, 1.0f};
};

// A node of the scene tree. Objects are made by the engine (SceneControl::CreateObject) and die
// with their scene unless kept across scene loads.
class SceneObject {
public:
    virtual ~SceneObject() = default;
    SceneObject() = default;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    SceneObject(SceneObject&&) = delete;
    SceneObject& operator=(SceneObject&&) = delete;

    virtual const std::string& Name() const = 0;
    virtual int Layer() const = 0;
    virtual void SetLayer(int layer) = 0;

    // Active flag of this object alone, and whether it and all its parents are active.
    virtual bool ActiveSelf() const = 0;
    virtual bool ActiveInHierarchy() const = 0;
    virtual void SetActive(bool active) = 0;

    virtual Transform& GetTransform() = 0;
    virtual const Transform& GetTransform() const = 0;
    virtual SceneObject* Parent() const = 0;
    virtual void SetParent(SceneObject* parent) = 0;
    virtual int ChildCount() const = 0;
    virtual SceneObject& Child(int index) const = 0;

    // Destruction happens at the end of the current frame, children included. A destroyed object
    // answers false to IsAlive until it is freed.
    virtual void Destroy() = 0;
    virtual bool IsAlive() const = 0;
    // The object and its children survive the next scene loads.
    virtual void KeepAcrossScenes() = 0;

    virtual int ComponentCount() const = 0;
    virtual Component& ComponentAt(int index) const = 0;

    // Attaches a component; the object takes ownership and the engine starts calling its hooks.
    template <typename T, typename... Args> T& Add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        AddComponent(std::move(component));
        return ref;
    }

    // The first component of type T on this object, or nullptr.
    template <typename T> T* Get() const {
        for (int i = 0; i < ComponentCount(); ++i) {
            if (auto* found = dynamic_cast<T*>(&ComponentAt(i))) {
                return found;
            }
        }
        return nullptr;
    }

protected:
    virtual void AddComponent(std::unique_ptr<Component> component) = 0;
};

} // namespace quillory
