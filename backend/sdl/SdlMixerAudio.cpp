#include "backend/sdl/SdlMixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

#include "backend/sdl/WavDecoder.h"

namespace quillory {

namespace {

constexpr int kMusicChannel = 0; // reserved: one-shots never take it
constexpr int kEffectsGroup = 1;
constexpr int kChunkFrames = 1024; // about 23 ms of latency at 44.1 kHz

bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // No format changes allowed: SDL converts, so clips and the mix always have one known format.
    if (Mix_OpenAudioDevice(SdlMixerAudio::kRate, AUDIO_S16SYS, 2, kChunkFrames, nullptr, 0) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

bool DriverNamed() {
    const char* named = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    return named != nullptr && named[0] != '\0';
}

} // namespace

void SdlMixerAudio::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

SdlMixerAudio::SdlMixerAudio(Log* log) : log_(log), open_(OpenMixer()) {
    if (!open_) {
        // Machines without a sound card (servers, CI) still run the app: the dummy driver takes
        // the mix and drops it. Overriding is needed because an environment variable beats a hint.
        const std::string why = SDL_GetError();
        const std::string which =
            DriverNamed() ? std::string("the ") + SDL_GetHint(SDL_HINT_AUDIODRIVER) + " sound driver failed"
                          : "no sound device";
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open_ = OpenMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (log_ != nullptr) {
            log_->Warning(which + " (" + why + "); " +
                          (open_ ? "sounds go to the silent dummy output" : "no sound will play"));
        }
    }
    if (!open_) {
        return;
    }
    driver_ = SDL_GetCurrentAudioDriver();
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannel + 1);
    Mix_GroupChannels(kMusicChannel + 1, kChannels - 1, kEffectsGroup);
    SetListenerVolume(volume_);
}

SdlMixerAudio::~SdlMixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
    }
    chunks_.clear(); // before the mixer closes: freeing a chunk asks it to stop the chunk's channels
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlMixerAudio::SetListenerVolume(float volume) {
    volume_ = volume;
    if (!open_) {
        return;
    }
    // The master volume scales channels only, so music played as Mix_Music needs its own setting.
    const float clamped = std::clamp(volume, 0.0f, 1.0f);
    const int level = static_cast<int>(std::lround(clamped * static_cast<float>(MIX_MAX_VOLUME)));
    Mix_MasterVolume(level);
    Mix_VolumeMusic(level);
}

Mix_Chunk* SdlMixerAudio::ChunkOf(const AudioClip& clip) const {
    if (clip.id < 0 || static_cast<size_t>(clip.id) >= chunks_.size()) {
        return nullptr;
    }
    return chunks_[static_cast<size_t>(clip.id)].get();
}

void SdlMixerAudio::PlayOneShot(const AudioClip& clip) {
    Mix_Chunk* chunk = ChunkOf(clip);
    if (chunk == nullptr) {
        return;
    }
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
        // Every effect channel is busy: a new tap matters more than the tail of an old one.
        const int oldest = Mix_GroupOldest(kEffectsGroup);
        if (oldest >= 0) {
            Mix_PlayChannel(oldest, chunk, 0);
        }
    }
}

void SdlMixerAudio::PlayLoop(const AudioClip& clip) {
    if (Mix_Chunk* chunk = ChunkOf(clip); chunk != nullptr) {
        Mix_PlayChannel(kMusicChannel, chunk, -1);
    }
}

std::optional<int> SdlMixerAudio::StoreClip(const std::string& path) {
    Chunk chunk;
    if (open_) {
        chunk.reset(Mix_LoadWAV(path.c_str()));
        if (chunk == nullptr) {
            return std::nullopt;
        }
    } else if (!DecodeWav(path, {kRate, 2})) {
        // With no output at all the clip cannot be kept, but a broken file is still reported.
        return std::nullopt;
    }
    chunks_.push_back(std::move(chunk));
    return static_cast<int>(chunks_.size() - 1);
}

} // namespace quillory
