// The scenes a build knows, by name and build index (registration order), the active one, and
// the load asked for during a frame, which the frame loop carries out at the end of the frame.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneWorld.h"
#include "platform/Scenes.h"

namespace quillory {

class SceneRegistry : public SceneControl {
public:
    SceneRegistry(SceneWorld& world, const Services& services) : world_(world), services_(services) {}

    void Register(std::string name, SceneBuilder builder);
    // The build index for a name or an index, or nothing (after one warning in the log).
    std::optional<int> Resolve(std::string_view name) const;
    std::optional<int> Resolve(int buildIndex) const;
    const SceneBuilder& Builder(int buildIndex) const {
        return scenes_[static_cast<size_t>(buildIndex)].builder;
    }
    void SetActive(int buildIndex) { active_ = buildIndex; }
    // The load asked for since the last call, if any.
    std::optional<int> TakeRequest();

    void LoadScene(std::string_view name) override;
    void LoadScene(int buildIndex) override;
    int ActiveSceneIndex() const override { return active_; }
    std::string ActiveSceneName() const override;
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) override;
    void ForEachObject(const std::function<void(SceneObject&)>& visit) const override;

private:
    struct Entry {
        std::string name;
        SceneBuilder builder;
    };

    void Warn(const std::string& message) const;

    SceneWorld& world_;
    const Services& services_;
    std::vector<Entry> scenes_;
    int active_ = -1; // no scene loaded yet
    std::optional<int> request_;
};

} // namespace quillory
