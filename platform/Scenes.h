// Scene loading and lookup. A load asked for during a frame happens before the next frame starts;
// scenes are known by name and by build index (their position in the build's scene list).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "Rendering.h"
#include "SceneGraph.h"

namespace quillory {

class SceneControl {
public:
    virtual ~SceneControl() = default;

    virtual void LoadScene(std::string_view name) = 0;
    virtual void LoadScene(int buildIndex) = 0;
    virtual int ActiveSceneIndex() const = 0;
    virtual std::string ActiveSceneName() const = 0;

    // Makes an object in the active scene, at the root or under parent.
    virtual SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) = 0;

    // Visits every live object of the active scene and the kept ones, parents before children.
    virtual void ForEachObject(const std::function<void(SceneObject&)>& visit) const = 0;

    // The first component of type T found in that order, or nullptr.
    template <typename T> T* FindFirst() const {
        T* found = nullptr;
        ForEachObject([&found](SceneObject& object) {
            if (found == nullptr) {
                found = object.Get<T>();
            }
        });
        return found;
    }

    // The first active camera marked as the main one, or nullptr.
    Camera* MainCamera() const {
        Camera* main = nullptr;
        ForEachObject([&main](SceneObject& object) {
            if (main == nullptr && object.ActiveInHierarchy()) {
                if (auto* camera = object.Get<Camera>(); camera != nullptr && camera->isMain) {
                    main = camera;
                }
            }
        });
        return main;
    }

    // The first object with exactly this name, or nullptr.
    SceneObject* FindObject(std::string_view name) const {
        SceneObject* found = nullptr;
        ForEachObject([&](SceneObject& object) {
            if (found == nullptr && object.Name() == name) {
                found = &object;
            }
        });
        return found;
    }

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    SceneControl() = default;
    SceneControl(const SceneControl&) = default;
    SceneControl& operator=(const SceneControl&) = default;
    SceneControl(SceneControl&&) = default;
    SceneControl& operator=(SceneControl&&) = default;
};

} // namespace quillory
