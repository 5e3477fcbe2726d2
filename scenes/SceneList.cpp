#include "scenes/SceneList.h"

#include "scenes/PaintScene.h"

namespace quillory {

std::vector<SceneEntry> AllScenes() {
    return {
        {std::string(kPaintSceneName), BuildPaintScene},
    };
}

} // namespace quillory
