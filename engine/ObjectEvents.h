// What the scene tree tells the rest of the engine: a component attached, a subtree that became
// active or inactive, an object destroyed (at once) and an object about to be freed (end of frame).
#pragma once

namespace quillory {

class EngineObject;
class Component;

enum class Activity { Inactive, Active };

class ObjectEvents {
public:
    virtual ~ObjectEvents() = default;
    virtual void ComponentAdded(EngineObject& object, int slot) = 0;
    // `root` and every descendant reached through active children changed to `now`.
    virtual void ActivityChanged(EngineObject& root, Activity now) = 0;
    // Called for each object of a destroyed subtree, right when Destroy is asked for.
    virtual void Destroyed(EngineObject& object) = 0;
    // Called for each object just before it is freed; its components are still there.
    virtual void Freeing(EngineObject& object) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    ObjectEvents() = default;
    ObjectEvents(const ObjectEvents&) = default;
    ObjectEvents& operator=(const ObjectEvents&) = default;
    ObjectEvents(ObjectEvents&&) = default;
    ObjectEvents& operator=(ObjectEvents&&) = default;
};

} // namespace quillory
