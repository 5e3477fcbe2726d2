// Every platform service a component can reach, as one bundle. The engine fills it in; a
// service that a build does not have stays nullptr (tests fill in recording ones).
#pragma once

#include "Ads.h"
#include "App.h"
#include "Assets.h"
#include "Audio.h"
#include "BackgroundWork.h"
#include "Calendar.h"
#include "Clock.h"
#include "Compression.h"
#include "Files.h"
#include "Gallery.h"
#include "Graphics.h"
#include "ImageEncoding.h"
#include "Input.h"
#include "KeptPictures.h"
#include "ParentsCheck.h"
#include "Permissions.h"
#include "Physics.h"
#include "Preferences.h"
#include "Routines.h"
#include "Scenes.h"
#include "Share.h"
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
    PermissionService* permissions = nullptr;
    GalleryService* gallery = nullptr;
    ShareSheet* share = nullptr;
    JpegEncoder* jpeg = nullptr;
    FileSystem* files = nullptr;
    Calendar* calendar = nullptr;
    AdNetwork* ads = nullptr;
    BackgroundWork* work = nullptr;
    ParentsCheck* parents = nullptr; // none: nothing that needs a grown-up happens
    KeptPictures* pictures = nullptr;
};

inline std::vector<SceneObject*> UiRaycaster::Raycast(const EventSystem& eventSystem,
                                                      Vec2 screenPoint) const {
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
