#include "backend/sdl/WavDecoder.h"

#include <SDL.h>
#include <cstring>
#include <vector>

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

// The file's bytes with every chunk that claims more bytes than follow it cut to what does follow.
// SDL allocates a chunk's declared length before reading it, so a 56-byte file declaring a 4 GiB
// data chunk would take 4 GiB; cut, SDL reads the same bytes it would have found and nothing more.
std::vector<Uint8> ChunksWithinTheFile(SDL_RWops& file) {
    const Sint64 size = SDL_RWsize(&file);
    if (size <= 0 || size > SDL_MAX_SINT32) { // SDL reads memory of an int's length at most
        return {};
    }
    std::vector<Uint8> bytes(static_cast<size_t>(size));
    if (SDL_RWread(&file, bytes.data(), 1, bytes.size()) != bytes.size()) {
        return {};
    }
    // The chunks follow "RIFF", its length and "WAVE"; SDL also reads a file that starts at "WAVE".
    const bool bare = bytes.size() >= 4 && std::memcmp(bytes.data(), "WAVE", 4) == 0;
    for (size_t at = bare ? 4 : 12; at + 8 <= bytes.size();) { // each chunk: a name, a length
        const size_t follow = bytes.size() - at - 8;
        Uint32 declared = 0;
        std::memcpy(&declared, &bytes[at + 4], sizeof declared);
        const size_t length = SDL_SwapLE32(declared);
        if (length > follow) {
            const auto cut = SDL_SwapLE32(static_cast<Uint32>(follow));
            std::memcpy(&bytes[at + 4], &cut, sizeof cut);
            break;
        }
        at += 8 + length + (length & 1); // chunks are padded to an even length
    }
    return bytes;
}

} // namespace

// SDL_AudioCVT rather than SDL_AudioStream: on SDL 2.26 a flushed stream keeps back the last
// thousand frames of a resampled clip, which would cut every click short.
std::optional<std::vector<int16_t>> DecodeWav(const std::string& path, SampleLayout layout) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (file == nullptr) {
        return std::nullopt;
    }
    std::vector<Uint8> contents = ChunksWithinTheFile(*file);
    SDL_RWclose(file);
    WavBuffer wav;
    if (contents.empty() ||
        SDL_LoadWAV_RW(SDL_RWFromConstMem(contents.data(), static_cast<int>(contents.size())), 1, &wav.spec,
                       &wav.bytes, &wav.length) == nullptr) {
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
