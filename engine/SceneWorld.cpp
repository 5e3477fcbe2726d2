/*
 * Keeps the object tree and its two root lists in step while objects are created, moved, kept and
 * destroyed. Moving an object is a Detach followed by an Attach, with the object's kept_ flag
 * choosing the root list. Destruction has two phases: Destroy marks a subtree dead and reports it,
 * and FreeDestroyed later reports the freeing, unlinks the dead and releases their memory.
 */
#include "engine/SceneWorld.h"

#include <algorithm>
#include <cassert>
#include <functional>

namespace quillory {

namespace {

enum class Include { Live, All };

// Parents come before their children. With Live, a dead object cuts off its whole branch.
void CollectSubtree(EngineObject& object, Include include, std::vector<EngineObject*>& out) {
    if (include == Include::Live && !object.IsAlive()) {
        return;
    }
    out.push_back(&object);
    for (EngineObject* child : object.Children()) {
        CollectSubtree(*child, include, out);
    }
}

// Walks up from the candidate, so an object counts as within itself and null is within nothing.
// Its one caller is an assert, which disappears when NDEBUG is defined.
[[maybe_unused]] bool IsWithin(const EngineObject* candidate, const EngineObject& root) {
    for (; candidate != nullptr; candidate = candidate->ParentObject()) {
        if (candidate == &root) {
            return true;
        }
    }
    return false;
}

void EraseValue(std::vector<EngineObject*>& list, const EngineObject* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

EngineObject& SceneWorld::Create(std::string name, EngineObject* parent) {
    objects_.push_back(std::make_unique<EngineObject>(*this, std::move(name)));
    EngineObject& object = *objects_.back();
    Attach(object, parent);
    return object;
}

std::vector<EngineObject*> SceneWorld::LiveObjects() const {
    std::vector<EngineObject*> out;
    out.reserve(objects_.size());
    for (const auto* roots : {&sceneRoots_, &keptRoots_}) {
        for (EngineObject* root : *roots) {
            CollectSubtree(*root, Include::Live, out);
        }
    }
    return out;
}

std::vector<EngineObject*> SceneWorld::FollowersOf(EngineObject& root) {
    std::vector<EngineObject*> out;
    // A std::function, so that the lambda can call itself by name. An inactive child is skipped
    // with everything below it, since a change at the root does not alter their effective
    // activity.
    std::function<void(EngineObject&)> visit = [&](EngineObject& object) {
        out.push_back(&object);
        for (EngineObject* child : object.Children()) {
            if (child->IsAlive() && child->ActiveSelf()) {
                visit(*child);
            }
        }
    };
    visit(root);
    return out;
}

void SceneWorld::DestroySceneObjects() {
    // Copied because the Destroyed event may change the root list during the loop.
    const std::vector<EngineObject*> roots = sceneRoots_;
    for (EngineObject* root : roots) {
        Destroy(*root);
    }
}

std::vector<EngineObject*> SceneWorld::DeadNotFreeing() const {
    std::vector<EngineObject*> all;
    for (const auto* roots : {&sceneRoots_, &keptRoots_}) {
        for (EngineObject* root : *roots) {
            CollectSubtree(*root, Include::All, all);
        }
    }
    // Leaving out objects already being freed gives each one a single Freeing event and lets the
    // loop in FreeDestroyed end. If freeing A destroys C, the next round returns only C.
    std::erase_if(all, [](const EngineObject* object) { return object->IsAlive() || object->freeing_; });
    return all;
}

void SceneWorld::FreeDestroyed() {
    // OnDestroy hooks may destroy more objects; those are freed in the same pass.
    for (auto dead = DeadNotFreeing(); !dead.empty(); dead = DeadNotFreeing()) {
        for (EngineObject* object : dead) {
            object->freeing_ = true;
            if (events_ != nullptr) {
                events_->Freeing(*object);
            }
        }
    }
    const auto isDead = [](const EngineObject* object) { return !object->IsAlive(); };
    // The lists of raw pointers are pruned before objects_, because isDead reads through each
    // pointer and the objects must still exist.
    std::erase_if(sceneRoots_, isDead);
    std::erase_if(keptRoots_, isDead);
    for (const auto& object : objects_) {
        if (object->IsAlive()) {
            std::erase_if(object->children_, isDead);
        }
    }
    std::erase_if(objects_, [](const auto& object) { return !object->IsAlive(); });
}

void SceneWorld::Detach(EngineObject& object) {
    if (object.parent_ != nullptr) {
        EraseValue(object.parent_->children_, &object);
        object.parent_ = nullptr;
    } else {
        // The list is picked by kept_, so the flag must still match the list the object is in.
        EraseValue(RootsOf(object), &object);
    }
}

void SceneWorld::Attach(EngineObject& object, EngineObject* parent) {
    object.parent_ = parent;
    if (parent == nullptr) {
        // The flag is left alone here: a child taken out from under a kept parent becomes a kept
        // root.
        RootsOf(object).push_back(&object);
        return;
    }
    parent->children_.push_back(&object);
    // A subtree belongs to the root set of whatever it hangs under.
    std::vector<EngineObject*> subtree;
    // Includes dead descendants, which stay linked until they are freed.
    CollectSubtree(object, Include::All, subtree);
    for (EngineObject* member : subtree) {
        member->kept_ = parent->kept_;
    }
}

void SceneWorld::Reparent(EngineObject& object, EngineObject* parent) {
    if (parent == object.parent_) {
        return;
    }
    assert(!IsWithin(parent, object) && "an object cannot hang under itself");
    assert((parent == nullptr || parent->IsAlive()) && "a destroyed object takes no children");
    // Effective activity depends on the ancestors, so it is compared across the move. An active
    // object moved from an inactive parent to an active one reports Active; a move between two
    // active parents reports nothing.
    const bool before = object.ActiveInHierarchy();
    Detach(object);
    Attach(object, parent);
    if (object.ActiveInHierarchy() != before) {
        NotifyActivity(object, before ? Activity::Inactive : Activity::Active);
    }
}

void SceneWorld::Destroy(EngineObject& object) {
    if (!object.IsAlive()) {
        return;
    }
    std::vector<EngineObject*> subtree;
    CollectSubtree(object, Include::Live, subtree);
    // The whole subtree is marked before the first event, so a handler sees no member still alive,
    // and a nested Destroy on a member returns at once.
    for (EngineObject* member : subtree) {
        member->alive_ = false;
    }
    for (EngineObject* member : subtree) {
        if (events_ != nullptr) {
            events_->Destroyed(*member);
        }
    }
}

void SceneWorld::Keep(EngineObject& object) {
    // Only a root can be kept on its own: a kept child would leave its parent behind.
    Reparent(object, nullptr);
    // True also for an object that just left a kept parent: Reparent has already put it in
    // keptRoots_, and adding it again would list it twice.
    if (object.kept_) {
        return;
    }
    EraseValue(sceneRoots_, &object);
    std::vector<EngineObject*> subtree;
    CollectSubtree(object, Include::All, subtree);
    for (EngineObject* member : subtree) {
        member->kept_ = true;
    }
    keptRoots_.push_back(&object);
}

void SceneWorld::NotifyAdded(EngineObject& object, int slot) {
    if (events_ != nullptr) {
        events_->ComponentAdded(object, slot);
    }
}

void SceneWorld::NotifyActivity(EngineObject& object, Activity now) {
    // Moving a destroyed object raises no activity event.
    if (events_ != nullptr && object.IsAlive()) {
        events_->ActivityChanged(object, now);
    }
}

} // namespace quillory
