/*
 * Keeps one controller across scenes and plays short sounds on its first child's audio source. The
 * first instance registers itself and applies the stored setting; a later one destroys itself
 * before touching either. Toggling changes the listener volume and flushes it to the preferences,
 * where the next run finds it.
 */
#include "shell/MusicController.h"

#include "platform/Services.h"

namespace quillory {

namespace {
constexpr std::string_view kMusicSetting = "MusicSetting";
} // namespace

void MusicController::OnCreate() {
    if (USE != nullptr) {
        Owner().Destroy();
        return;
    }
    USE = this;
    Register();
    Owner().KeepAcrossScenes();
    // Stays null without a child, and PlaySound then does nothing.
    soundSource = Owner().ChildCount() > 0 ? Owner().Child(0).Get<AudioSource>() : nullptr;
    LoadSetting();
}

void MusicController::OnDestroy() {
    // Only the end of the run destroys the first controller; a dangling pointer must not outlive it.
    if (USE == this) {
        USE = nullptr;
        Resign();
    }
}

void MusicController::Play(InterfaceSound sound) const {
    PlaySound(sound == InterfaceSound::Camera ? cameraSound : clickSound);
}

void MusicController::PlaySound(const std::shared_ptr<AudioClip>& clip) const {
    if (soundSource != nullptr && clip != nullptr) {
        soundSource->PlayOneShot(*clip);
    }
}

void MusicController::ChangeMusicSetting() {
    Audio& audio = *Platform().audio;
    // Only exactly 1 counts as on: 0.5 becomes 1, and 1 becomes 0. The result is whole, so the
    // cast to int below loses nothing.
    const float volume = audio.ListenerVolume() == 1.0f ? 0.0f : 1.0f;
    audio.SetListenerVolume(volume);
    Platform().preferences->SetInt(kMusicSetting, static_cast<int>(volume));
    Platform().preferences->Flush();
}

void MusicController::LoadSetting() {
    const int setting = Platform().preferences->GetInt(kMusicSetting, 1);
    Platform().audio->SetListenerVolume(static_cast<float>(setting));
}

} // namespace quillory
