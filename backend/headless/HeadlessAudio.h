// Audio without an output device: it keeps the listener volume (the sound switch shows and stores
// it) and counts what it was asked to play, and says once in the log that nothing is heard.
// FIXME: the window uses it too until the SDL_mixer output exists.
#pragma once

#include "platform/App.h"
#include "platform/Audio.h"

namespace quillory {

class HeadlessAudio : public Audio {
public:
    explicit HeadlessAudio(Log* log) : log_(log) {}

    float ListenerVolume() const override { return volume_; }
    void SetListenerVolume(float volume) override { volume_ = volume; }
    void PlayOneShot(const AudioClip& clip) override;
    void PlayLoop(const AudioClip& clip) override;

    int OneShotsAsked() const { return oneShots_; }
    int LoopsAsked() const { return loops_; }

private:
    void SayOnce();

    Log* log_;
    float volume_ = 1.0f;
    int oneShots_ = 0;
    int loops_ = 0;
    bool said_ = false;
};

} // namespace quillory
