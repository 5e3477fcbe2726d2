// Pieces every board test scene starts from: a main camera with one world unit per pixel, as the
// app's board scene has it, and a sound controller with a child audio source and two named clips.
#pragma once

#include <memory>

#include "platform/Services.h"
#include "shell/MusicController.h"

namespace quillory::testing {

inline Camera& AddPixelCamera(SceneControl& scenes, int width, int height) {
    SceneObject& object = scenes.CreateObject("Main Camera");
    object.GetTransform().localPosition = {static_cast<float>(width) / 2, static_cast<float>(height) / 2,
                                           -10};
    auto& camera = object.Add<Camera>();
    camera.isMain = true;
    camera.orthographicSize = static_cast<float>(height) / 2;
    camera.pixelWidth = width;
    camera.pixelHeight = height;
    return camera;
}

inline MusicController& AddTestMusicController(SceneControl& scenes) {
    SceneObject& music = scenes.CreateObject("Music");
    auto& controller = music.Add<MusicController>();
    controller.clickSound = std::make_shared<AudioClip>(AudioClip{"click", 1});
    controller.cameraSound = std::make_shared<AudioClip>(AudioClip{"camera", 2});
    scenes.CreateObject("Source", &music).Add<AudioSource>();
    return controller;
}

} // namespace quillory::testing
