// Writes 16-bit PCM samples as a WAV file, so what a headless run would have played can be heard
// or checked afterwards.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quillory {

// samples are interleaved, `channels` to a frame; false when the file cannot be written whole.
[[nodiscard]] bool WriteWav(const std::string& path, std::span<const int16_t> samples, int rate,
                            int channels);

} // namespace quillory
