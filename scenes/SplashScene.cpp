#include "scenes/SplashScene.h"

#include <algorithm>

#include "scenes/Content.h"
#include "scenes/UiBuilder.h"
#include "shell/Splash.h"

namespace quillory {

void BuildSplashScene(SceneControl& scenes, const Services& services) {
    UiBuilder ui(scenes, services);
    SceneObject& root = ui.Root();
    ui.Panel("Background", root, {{0.0f, 0.0f}, {0.0f, 0.0f}, {}, {ui.Width(), ui.Height()}},
             content::kMenuBackground)
        .Get<UiImage>()
        ->raycastTarget = false;
    // The logo is twice as wide as it is tall: as large as fits in 60 % of either side.
    const float width = std::min(ui.Width() * 0.6f, ui.Height() * 0.6f * 2.0f);
    ui.Image("Logo", root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {width, width * 0.5f}},
             ui.Picture(content::kLogo));
    scenes.CreateObject("Splash").Add<Splash>();
}

} // namespace quillory
