// The in-memory mixer's work for one 1/60 s frame of a headless run: 735 stereo frames of the
// looping music with 0, 1 or 15 one-shots over it (every voice busy), beside a memcpy of the
// frame's 2940 output bytes in the same run.
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

#include "backend/headless/SoundMixer.h"
#include "bench/MemcpyReference.h"

namespace quillory {
namespace {

constexpr size_t kFrameSamples = 735 * SoundMixer::kOutputChannels;
constexpr size_t kFrameBytes = kFrameSamples * sizeof(int16_t);

// A clip of `seconds` at 44.1 kHz stereo with a changing waveform, so nothing is constant.
std::vector<int16_t> Tone(double seconds, double hertz) {
    const auto frames = static_cast<size_t>(seconds * 44100.0);
    std::vector<int16_t> samples(frames * SoundMixer::kOutputChannels);
    for (size_t i = 0; i < frames; ++i) {
        const auto value =
            static_cast<int16_t>(8000.0 * std::sin(static_cast<double>(i) * hertz / 44100.0 * 6.283));
        samples[2 * i] = value;
        samples[2 * i + 1] = static_cast<int16_t>(-value);
    }
    return samples;
}

void MixOneFrame(benchmark::State& state) {
    SoundMixer mixer;
    mixer.PlayLoop(mixer.AddClip(Tone(12.0, 440.0)));
    const int effect = mixer.AddClip(Tone(2.0, 880.0));
    const auto effects = static_cast<size_t>(state.range(0));
    std::vector<int16_t> out(kFrameSamples);
    for (auto _ : state) {
        // A finished effect is started again, so the voices stay busy for the whole run.
        while (mixer.OneShotsPlaying() < effects) {
            mixer.PlayOnce(effect);
        }
        mixer.Mix(out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.counters["voices"] = static_cast<double>(effects + 1);
    bench::ReportBesideMemcpy(state, kFrameBytes);
}

BENCHMARK(MixOneFrame)->Arg(0)->Arg(1)->Arg(static_cast<int64_t>(SoundMixer::kVoices));
BENCHMARK(bench::MemcpyBenchmark)->Arg(static_cast<int64_t>(kFrameBytes));

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
