// Owns every scene object, in two root sets: the active scene's and the kept ones that survive
// scene loads. Destroyed objects stay in the tree, marked dead, until FreeDestroyed at frame end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/EngineObject.h"
#include "engine/ObjectEvents.h"

namespace quillory {

struct Services;

class SceneWorld {
public:
    explicit SceneWorld(const Services& services) : services_(services) {}
    ~SceneWorld() = default;
    SceneWorld(const SceneWorld&) = delete;
    SceneWorld& operator=(const SceneWorld&) = delete;
    SceneWorld(SceneWorld&&) = delete;
    SceneWorld& operator=(SceneWorld&&) = delete;

    void SetEvents(ObjectEvents* events) { events_ = events; }
    const Services& GetServices() const { return services_; }

    EngineObject& Create(std::string name, EngineObject* parent);

    // Live objects, parents before children: the scene's roots in creation order, then the kept
    // ones. A copy, so callers may change the tree while they go through it.
    std::vector<EngineObject*> LiveObjects() const;
    // `root` and the descendants whose activity follows root's: those reached through active children.
    static std::vector<EngineObject*> FollowersOf(EngineObject& root);

    // Destroys every object of the active scene (not the kept ones).
    void DestroySceneObjects();
    // Runs the Freeing event for every destroyed object, then frees them.
    void FreeDestroyed();
    // Objects held, destroyed ones not yet freed included.
    size_t ObjectCount() const { return objects_.size(); }

    // Tree changes asked for by the objects themselves.
    void Reparent(EngineObject& object, EngineObject* parent);
    void Destroy(EngineObject& object);
    void Keep(EngineObject& object);
    void NotifyAdded(EngineObject& object, int slot);
    void NotifyActivity(EngineObject& object, Activity now);

private:
    std::vector<EngineObject*>& RootsOf(const EngineObject& object) {
        return object.kept_ ? keptRoots_ : sceneRoots_;
    }
    void Detach(EngineObject& object);
    void Attach(EngineObject& object, EngineObject* parent);
    std::vector<EngineObject*> DeadNotFreeing() const;

    const Services& services_;
    ObjectEvents* events_ = nullptr;
    std::vector<std::unique_ptr<EngineObject>> objects_;
    std::vector<EngineObject*> sceneRoots_;
    std::vector<EngineObject*> keptRoots_;
};

} // namespace quillory
