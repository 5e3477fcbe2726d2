/*
 * Turns scene names and build indices into registered builders and holds at most one pending load.
 * LoadScene only checks its argument and stores the index; the request then waits until
 * TakeRequest hands it over. Creating and visiting objects is passed on to the scene world.
 */
#include "engine/SceneRegistry.h"

#include <algorithm>

namespace quillory {

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    // The position in the vector is the build index, so entries must keep their order. If a name
    // is registered twice, lookup by name finds the first.
    scenes_.push_back({std::move(name), std::move(builder)});
}

std::optional<int> SceneRegistry::Resolve(std::string_view name) const {
    const auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [&](const Entry& e) { return e.name == name; });
    if (it == scenes_.end()) {
        Warn("Scene '" + std::string(name) + "' cannot be loaded: no scene of that name is registered");
        return std::nullopt;
    }
    return static_cast<int>(it - scenes_.begin());
}

std::optional<int> SceneRegistry::Resolve(int buildIndex) const {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
        Warn("Scene " + std::to_string(buildIndex) + " cannot be loaded: build indices run from 0 to " +
             std::to_string(static_cast<int>(scenes_.size()) - 1));
        return std::nullopt;
    }
    return buildIndex;
}

std::optional<int> SceneRegistry::TakeRequest() {
    const std::optional<int> request = request_;
    // Cleared on reading, so one request is handed out once.
    request_.reset();
    return request;
}

void SceneRegistry::LoadScene(std::string_view name) {
    if (const auto index = Resolve(name)) {
        // A later valid request replaces an earlier one; a failed lookup leaves the earlier one
        // standing.
        request_ = index;
    }
}

void SceneRegistry::LoadScene(int buildIndex) {
    if (const auto index = Resolve(buildIndex)) {
        request_ = index;
    }
}

std::string SceneRegistry::ActiveSceneName() const {
    return active_ >= 0 ? scenes_[static_cast<size_t>(active_)].name : std::string();
}

SceneObject& SceneRegistry::CreateObject(std::string name, SceneObject* parent) {
    // Every scene object in this engine is an EngineObject.
    return world_.Create(std::move(name), static_cast<EngineObject*>(parent));
}

void SceneRegistry::ForEachObject(const std::function<void(SceneObject&)>& visit) const {
    for (EngineObject* object : world_.LiveObjects()) {
        // An earlier visit may have destroyed this object after the list was made.
        if (object->IsAlive()) {
            visit(*object);
        }
    }
}

void SceneRegistry::Warn(const std::string& message) const {
    if (services_.log != nullptr) {
        services_.log->Warning(message);
    }
}

} // namespace quillory
