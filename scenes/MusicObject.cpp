/*
 * Builds the sound controller with its looping source on a child object, and fills in their clips
 * when there are assets to load from.
 */
#include "scenes/MusicObject.h"

#include "scenes/Content.h"
#include "shell/MusicController.h"

namespace quillory {

void BuildMusicController(SceneControl& scenes, const Services& services) {
    SceneObject& object = scenes.CreateObject("MusicController");
    auto& controller = object.Add<MusicController>();
    auto& source = scenes.CreateObject("SoundSource", &object).Add<AudioSource>();
    // Without assets both objects still exist, their clips left as constructed.
    if (services.assets != nullptr) {
        controller.clickSound = services.assets->LoadClip(content::kClickSound);
        controller.cameraSound = services.assets->LoadClip(content::kCameraSound);
        source.loopClip = services.assets->LoadClip(content::kMusicLoop);
    }
}

} // namespace quillory
