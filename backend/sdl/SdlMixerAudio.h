// Sound through SDL_mixer: one reserved channel loops the background music, one-shots take any
// free channel of the rest (the oldest gives way when all are busy), and the listener volume
// scales music and effects together. Without a sound device it plays to SDL's silent dummy
// output, so a run never fails for want of one. One instance at a time: SDL_mixer is global.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/sdl/ClipStore.h"
#include "platform/App.h"
#include "platform/Audio.h"

struct Mix_Chunk;

namespace quillory {

class SdlMixerAudio : public Audio, public ClipStore {
public:
    static constexpr int kRate = 44100;  // sample frames per second, 16-bit stereo
    static constexpr int kChannels = 16; // the music's channel and the one-shots'

    // Opens the output; log (may be nullptr) hears one line when it falls back to the dummy one.
    explicit SdlMixerAudio(Log* log);
    ~SdlMixerAudio() override;
    SdlMixerAudio(const SdlMixerAudio&) = delete;
    SdlMixerAudio& operator=(const SdlMixerAudio&) = delete;
    SdlMixerAudio(SdlMixerAudio&&) = delete;
    SdlMixerAudio& operator=(SdlMixerAudio&&) = delete;

    // False only when not even the dummy output opened: then nothing plays, clips still load.
    bool Ready() const { return open_; }
    // The SDL audio driver in use, e.g. "pulseaudio", "alsa" or "dummy"; empty when not Ready.
    const std::string& DriverName() const { return driver_; }

    float ListenerVolume() const override { return volume_; }
    void SetListenerVolume(float volume) override;
    void PlayOneShot(const AudioClip& clip) override;
    void PlayLoop(const AudioClip& clip) override;

    // Decoded by Mix_LoadWAV into the output's format.
    std::optional<int> StoreClip(const std::string& path) override;

private:
    struct ChunkFree {
        void operator()(Mix_Chunk* chunk) const;
    };
    using Chunk = std::unique_ptr<Mix_Chunk, ChunkFree>;

    Mix_Chunk* ChunkOf(const AudioClip& clip) const;

    Log* log_;
    bool open_ = false;
    std::string driver_;
    float volume_ = 1.0f;
    // Indexed by clip id; an entry stays empty when the file decoded but no output is open.
    std::vector<Chunk> chunks_;
};

} // namespace quillory
