#include "scenes/SceneList.h"

#include "scenes/MainScene.h"
#include "scenes/PaintScene.h"
#include "scenes/SplashScene.h"

namespace quillory {

// The splash is build index 0 (the app starts there), the main menu 1, the board after them.
std::vector<SceneEntry> AllScenes() {
    return {
        {std::string(kSplashSceneName), BuildSplashScene},
        {std::string(kMainSceneName), BuildMainScene},
        {std::string(kPaintSceneName), BuildPaintScene},
    };
}

} // namespace quillory
