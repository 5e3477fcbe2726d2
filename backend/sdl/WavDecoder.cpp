#include "backend/sdl/WavDecoder.h"

#include <SDL.h>
#include <cstring>

namespace quillory {

namespace {

// Owns the bytes SDL_LoadWAV hands out.
struct WavBuffer {
    WavBuffer() = default;
    WavBuffer(const WavBuffer&) = delete;
    WavBuffer& operator=(const WavBuffer&) = delete;
    WavBuffer(WavBuffer&&) = delete;
    WavBuffer& operator=(WavBuffer&&) = delete;
    ~WavBuffer() { SDL_FreeWAV(bytes); }
    SDL_AudioSpec spec{};
    Uint8* bytes = nullptr;
    Uint32 length = 0;
};

} // namespace

// SDL_AudioCVT rather than SDL_AudioStream: on SDL 2.26 a flushed stream keeps back the last
// thousand frames of a resampled clip, which would cut every click short.
std::optional<std::vector<int16_t>> DecodeWav(const std::string& path, SampleLayout layout) {
    WavBuffer wav;
    if (SDL_LoadWAV(path.c_str(), &wav.spec, &wav.bytes, &wav.length) == nullptr) {
        return std::nullopt;
    }
    SDL_AudioCVT convert{};
    if (SDL_BuildAudioCVT(&convert, wav.spec.format, wav.spec.channels, wav.spec.freq, AUDIO_S16SYS,
                          static_cast<Uint8>(layout.channels), layout.rate) < 0) {
        return std::nullopt;
    }
    if (wav.length == 0) {
        // An empty data chunk (SDL gives no buffer for it) is a clip of silence, whatever the layout.
        return std::vector<int16_t>{};
    }
    std::vector<Uint8> work(static_cast<size_t>(wav.length) * static_cast<size_t>(convert.len_mult));
    std::memcpy(work.data(), wav.bytes, wav.length);
    convert.buf = work.data();
    convert.len = static_cast<int>(wav.length);
    if (convert.needed != 0 && SDL_ConvertAudio(&convert) != 0) {
        return std::nullopt;
    }
    const int bytes = convert.needed != 0 ? convert.len_cvt : convert.len;
    // Whole frames only: a converter that ended mid-frame would shift every channel after it.
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(layout.channels);
    std::vector<int16_t> samples(static_cast<size_t>(bytes) / frameBytes *
                                 static_cast<size_t>(layout.channels));
    if (!samples.empty()) {
        std::memcpy(samples.data(), work.data(), samples.size() * sizeof(int16_t));
    }
    return samples;
}

} // namespace quillory
