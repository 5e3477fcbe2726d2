// The reference every figure is reported beside: the time of one memcpy of the same number of
// bytes, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace quillory::bench {

// Seconds for one memcpy of `bytes`, measured once per size and run.
inline double MemcpySeconds(size_t bytes) {
    static std::map<size_t, double> measured;
    if (const auto found = measured.find(bytes); found != measured.end()) {
        return found->second;
    }
    std::vector<uint8_t> source(bytes, 255);
    std::vector<uint8_t> target(bytes);
    std::memcpy(target.data(), source.data(), bytes); // touch every page first
    constexpr int kRounds = 200;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i) {
        source[size_t(i) % bytes] = uint8_t(i);
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    return measured[bytes] = spent.count() / kRounds;
}

// Sets "x_memcpy" for a benchmark whose every iteration handles `bytes` bytes: how many memcpy times
// one iteration costs (computed from the benchmark's own clock, so the console shows it with an "s"
// suffix), and the throughput.
inline void ReportBesideMemcpy(benchmark::State& state, size_t bytes) {
    state.counters["x_memcpy"] =
        benchmark::Counter(double(state.iterations()) * MemcpySeconds(bytes),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// Times the measured part of every iteration itself (paused set-up left out) and reports it beside
// the reference: "x_memcpy" is one iteration's time in memcpy times of `bytes`, "memcpy_us" the
// reference in microseconds.
class BesideMemcpy {
public:
    explicit BesideMemcpy(size_t bytes) : bytes_(bytes) {}

    template <typename Body> void Time(Body&& body) {
        const auto start = std::chrono::steady_clock::now();
        body();
        spent_ += std::chrono::steady_clock::now() - start;
        ++count_;
    }

    void Report(benchmark::State& state) const {
        const double reference = MemcpySeconds(bytes_);
        state.counters["x_memcpy"] = count_ > 0 ? spent_.count() / double(count_) / reference : 0.0;
        state.counters["memcpy_us"] = reference * 1e6;
        state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes_));
    }

private:
    size_t bytes_;
    std::chrono::duration<double> spent_{};
    int64_t count_ = 0;
};

// The reference itself, as a benchmark of its own in the same table.
inline void MemcpyBenchmark(benchmark::State& state) {
    const auto bytes = size_t(state.range(0));
    std::vector<uint8_t> source(bytes, 255);
    std::vector<uint8_t> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

} // namespace quillory::bench
