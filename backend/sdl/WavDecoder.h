// Decodes a WAV file into interleaved signed 16-bit samples at a chosen rate and channel count,
// through SDL's own converter, so any PCM layout the file has comes out in one form. Needs no
// audio device and gives the same samples every time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quillory {

struct SampleLayout {
    int rate = 44100; // sample frames per second
    int channels = 2; // interleaved
};

// nullopt when the file is missing, is not a WAV file or cannot be converted. A file with no whole
// frame of sound (an empty data chunk) gives an empty clip, which plays as nothing.
std::optional<std::vector<int16_t>> DecodeWav(const std::string& path, SampleLayout layout);

} // namespace quillory
