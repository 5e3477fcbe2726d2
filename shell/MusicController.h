// The one sound controller of the whole run: owns the audio source that interface sounds play on,
// holds the click and camera clips, and keeps the sound setting (the global listener volume, 1 on
// or 0 off) in the "MusicSetting" preference. A later copy brought in by another scene removes
// itself at once. The board and the carousel reach it only as the run's SoundEffects.
#pragma once

#include <memory>

#include "platform/Audio.h"
#include "platform/SceneGraph.h"
#include "platform/SoundEffects.h"

namespace quillory {

class MusicController : public Component, public SoundEffects {
public:
    std::shared_ptr<AudioClip> clickSound;  // scene setting
    std::shared_ptr<AudioClip> cameraSound; // scene setting
    static inline MusicController* USE = nullptr;
    AudioSource* soundSource = nullptr; // the audio source of the object's first child

    void OnCreate() override;
    void OnDestroy() override;

    void PlaySound(const std::shared_ptr<AudioClip>& clip) const;
    void ChangeMusicSetting();

    // SoundEffects: the click and camera clips, and the music setting's switch.
    void Play(InterfaceSound sound) const override;
    void ToggleSound() override { ChangeMusicSetting(); }

private:
    void LoadSetting();
};

} // namespace quillory
