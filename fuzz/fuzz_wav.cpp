// The WAV decoder on any file, into the mixer's layout and into a mono one at another rate: what
// it gives is whole frames of the asked layout.
#include <cstddef>
#include <cstdint>

#include "backend/sdl/WavDecoder.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quillory;
    static const fuzz::ScratchFolder scratch;
    const std::string path = scratch.Write("input.wav", {data, size});
    for (const SampleLayout layout : {SampleLayout{44100, 2}, SampleLayout{22050, 1}}) {
        const auto samples = DecodeWav(path, layout);
        if (samples) {
            FUZZ_CHECK(samples->size() % size_t(layout.channels) == 0);
        }
    }
    return 0;
}
