// The app's scenes in build order: the first one is loaded at launch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"

namespace quillory {

struct SceneEntry {
    std::string name;
    std::function<void(SceneControl&, const Services&)> build;
};

std::vector<SceneEntry> AllScenes();

} // namespace quillory
