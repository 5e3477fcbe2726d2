// Every platform service a component can reach, as one bundle. The engine fills it in; a
// service that a build does not have stays nullptr (tests fill in recording ones).
#pragma once

#include "App.h"
#include "Assets.h"
#include "Audio.h"
#include "Clock.h"
#include "Compression.h"
#include "Graphics.h"
#include "Input.h"
#include "Physics.h"
#include "Preferences.h"
#include "Routines.h"
#include "Scenes.h"
#include "Ui.h"

namespace quillory {

struct Services {
    SceneControl* scenes = nullptr;
    RoutineRunner* routines = nullptr;
    Graphics* graphics = nullptr;
    Physics* physics = nullptr;
    Input* input = nullptr;
    UiQuery* ui = nullptr;
    Audio* audio = nullptr;
    PreferenceStore* preferences = nullptr;
    Clock* clock = nullptr;
    RandomSource* random = nullptr;
    AppServices* app = nullptr;
    Log* log = nullptr;
    AssetLoader* assets = nullptr;
    Compressor* compressor = nullptr;
};

inline std::vector<SceneObject*> UiRaycaster::Raycast(const EventSystem& eventSystem, Vec2 screenPoint) const {
    (void)eventSystem;
    return Platform().ui->ElementsUnder(screenPoint);
}

inline void AudioSource::OnStart() {
    if (loopClip != nullptr && Platform().audio != nullptr) {
        Platform().audio->PlayLoop(*loopClip);
    }
}

inline void AudioSource::PlayOneShot(const AudioClip& clip) const {
    if (Platform().audio != nullptr) {
        Platform().audio->PlayOneShot(clip);
    }
}

} // namespace quillory
