// An audio service for tests: keeps the listener volume and records every clip played.
#pragma once

#include <string>
#include <vector>

#include "platform/Audio.h"

namespace quillory::testing {

class RecordingAudio : public Audio {
public:
    float ListenerVolume() const override { return volume; }
    void SetListenerVolume(float v) override { volume = v; }
    void PlayOneShot(const AudioClip& clip) override { played.push_back(clip.name); }
    void PlayLoop(const AudioClip& clip) override { looping.push_back(clip.name); }

    float volume = 1.0f;
    std::vector<std::string> played;
    std::vector<std::string> looping;
};

} // namespace quillory::testing
