// Sound without an output device: clips are decoded like the device's, and what would be heard is
// mixed into memory as game time passes, so headless runs and tests can listen to it. The host
// calls Advance once per frame with that frame's game time; the same session gives the same samples.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "backend/headless/SoundMixer.h"
#include "backend/sdl/ClipStore.h"
#include "platform/Audio.h"

namespace quillory {

class HeadlessAudio : public Audio, public ClipStore {
public:
    static constexpr int kRate = 44100;               // sample frames per second, 16-bit stereo
    static constexpr size_t kHeardLimitSeconds = 120; // older output is forgotten, a slice at a time

    float ListenerVolume() const override { return mixer_.Volume(); }
    void SetListenerVolume(float volume) override { mixer_.SetVolume(volume); }
    void PlayOneShot(const AudioClip& clip) override { mixer_.PlayOnce(clip.id); }
    void PlayLoop(const AudioClip& clip) override { mixer_.PlayLoop(clip.id); }

    std::optional<int> StoreClip(const std::string& path) override;

    // Mixes the output for the next `seconds` of game time and keeps it as heard. Fractions of a
    // sample frame carry over, so many short steps give as many frames as one long one.
    void Advance(double seconds);

    // What was heard since the last ForgetHeard: interleaved stereo at kRate, oldest first, at most
    // about kHeardLimitSeconds of it.
    std::span<const int16_t> Heard() const { return heard_; }
    void ForgetHeard() { heard_.clear(); }
    // Sample frames mixed since the start, forgotten or not.
    uint64_t FramesMixed() const { return framesMixed_; }

    const SoundMixer& Mixer() const { return mixer_; }

private:
    void KeepHeard(std::span<const int16_t> block);

    SoundMixer mixer_;
    std::vector<int16_t> heard_;
    std::vector<int16_t> block_;
    double secondsMixed_ = 0.0;
    uint64_t framesMixed_ = 0;
};

} // namespace quillory
