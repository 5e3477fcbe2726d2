// Mixes decoded clips into interleaved 16-bit stereo in memory: one looping music voice and up to
// kVoices one-shots at once, summed, scaled by one volume and clamped. No device and no clock: the
// caller says how many samples to make, so the same calls always give the same samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace quillory {

class SoundMixer {
public:
    static constexpr size_t kOutputChannels = 2;
    static constexpr size_t kVoices = 15; // one-shots at once, as many as the device mixer's

    struct LoopState {
        int clip = -1;
        uint64_t framesPlayed = 0; // since the loop was started, across its repeats
    };

    // A clip's samples, interleaved stereo at the output rate; returns its id (0, 1, 2, ...).
    int AddClip(std::vector<int16_t> samples);
    bool HasClip(int id) const;
    size_t ClipFrames(int id) const;

    float Volume() const { return volume_; }
    // Kept as given (the sound switch reads it back); the mix uses it clamped to [0, 1].
    void SetVolume(float volume) { volume_ = volume; }

    // Unknown ids are ignored. A one-shot takes a free voice, or the oldest one's when all are busy.
    void PlayOnce(int id);
    // Replaces any music and starts this clip from its beginning.
    void PlayLoop(int id);

    // Fills `out` (a whole number of stereo frames) with the next samples and moves every voice on.
    void Mix(std::span<int16_t> out);

    size_t OneShotsPlaying() const;
    std::optional<LoopState> Loop() const;

private:
    struct Voice {
        int clip = -1; // -1: free
        size_t frame = 0;
        uint64_t startOrder = 0;
    };

    enum class Repeat { Once, Forever };

    // Adds the voice's next samples into sums and moves it on; a finished one-shot becomes free.
    void AddVoice(Voice& voice, std::span<int32_t> sums, Repeat repeat) const;
    // Writes the sums scaled by the volume and clamped to 16 bits.
    void Scale(std::span<int16_t> out) const;

    std::vector<std::vector<int16_t>> clips_;
    std::vector<Voice> oneShots_ = std::vector<Voice>(kVoices);
    Voice music_;
    uint64_t musicFrames_ = 0;
    uint64_t nextOrder_ = 0;
    float volume_ = 1.0f;
    std::vector<int32_t> sums_; // reused between calls
};

} // namespace quillory
