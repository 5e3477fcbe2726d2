#include "backend/sdl/WavDecoder.h"

#include <SDL.h>
#include <memory>

namespace quillory {

namespace {

struct WavBuffer {
    ~WavBuffer() { SDL_FreeWAV(bytes); }
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
};

struct StreamFree {
    void operator()(SDL_AudioStream* stream) const { SDL_FreeAudioStream(stream); }
};

} // namespace

std::optional<std::vector<int16_t>> DecodeWav(const std::string& path, SampleLayout layout) {
    WavBuffer wav;
    if (SDL_LoadWAV(path.c_str(), &wav.spec, &wav.bytes, &wav.length) == nullptr) {
        return std::nullopt;
    }
    const std::unique_ptr<SDL_AudioStream, StreamFree> stream(
        SDL_NewAudioStream(wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_S16SYS,
                           static_cast<Uint8>(layout.channels), layout.rate));
    if (stream == nullptr || SDL_AudioStreamPut(stream.get(), wav.bytes, static_cast<int>(wav.length)) != 0 ||
        SDL_AudioStreamFlush(stream.get()) != 0) {
        return std::nullopt;
    }
    std::vector<int16_t> samples(static_cast<size_t>(SDL_AudioStreamAvailable(stream.get())) /
                                 sizeof(int16_t));
    const int bytes = static_cast<int>(samples.size() * sizeof(int16_t));
    if (SDL_AudioStreamGet(stream.get(), samples.data(), bytes) != bytes) {
        return std::nullopt;
    }
    // Whole frames only: a converter that ends mid-frame would shift every channel after it.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(layout.channels));
    return samples;
}

} // namespace quillory
