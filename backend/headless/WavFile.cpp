/*
 * Builds the 44-byte header in memory, turns the samples into little-endian bytes and writes both
 * in one go, replacing a file already at that path. The sizes in the header are worked out from
 * the sample count beforehand, so nothing has to be patched after writing.
 */
#include "backend/headless/WavFile.h"

#include <array>
#include <fstream>
#include <vector>

namespace quillory {

namespace {

constexpr uint32_t kHeaderBytes = 44;

// WAV is little-endian whatever the machine, so every field is written byte by byte.
template <size_t N> void PutLittle(std::array<char, kHeaderBytes>& header, size_t at, uint32_t value) {
    // Lowest byte first: 44100 is 0xAC44, so four bytes come out as 44 AC 00 00.
    for (size_t i = 0; i < N; ++i) {
        header[at + i] = static_cast<char>((value >> (8 * i)) & 0xFFu);
    }
}

// The array holds four letters and the terminating zero, which is not written.
void PutTag(std::array<char, kHeaderBytes>& header, size_t at, const char (&tag)[5]) {
    for (size_t i = 0; i < 4; ++i) {
        header[at + i] = tag[i];
    }
}

} // namespace

bool WriteWav(const std::string& path, std::span<const int16_t> samples, int rate, int channels) {
    const auto dataBytes = static_cast<uint32_t>(samples.size() * sizeof(int16_t));
    const auto frameBytes = static_cast<uint32_t>(static_cast<size_t>(channels) * sizeof(int16_t));
    std::array<char, kHeaderBytes> header{};
    PutTag(header, 0, "RIFF");
    // The RIFF size leaves out the tag and the size field itself, 8 bytes in all: 400 bytes of
    // samples give 36 + 400 = 436.
    PutLittle<4>(header, 4, kHeaderBytes - 8 + dataBytes);
    PutTag(header, 8, "WAVE");
    PutTag(header, 12, "fmt ");
    PutLittle<4>(header, 16, 16); // format block size
    PutLittle<2>(header, 20, 1);  // integer PCM
    PutLittle<2>(header, 22, static_cast<uint32_t>(channels));
    PutLittle<4>(header, 24, static_cast<uint32_t>(rate));
    PutLittle<4>(header, 28, static_cast<uint32_t>(rate) * frameBytes); // bytes per second
    PutLittle<2>(header, 32, frameBytes);
    PutLittle<2>(header, 34, 16); // bits per sample
    PutTag(header, 36, "data");
    PutLittle<4>(header, 40, dataBytes);

    std::vector<char> data(dataBytes);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Going through unsigned keeps the bit pattern of negative samples: -2 becomes 0xFFFE and
        // is stored as FE FF.
        const auto bits = static_cast<uint16_t>(samples[i]);
        data[2 * i] = static_cast<char>(bits & 0xFFu);
        data[2 * i + 1] = static_cast<char>(bits >> 8);
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(header.data(), header.size());
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    // Closing flushes what is still buffered, so a write that fails this late also shows in the
    // result.
    file.close();
    return !file.fail();
}

} // namespace quillory
