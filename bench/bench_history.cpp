// Undo snapshots: bytes per snapshot and the time to record (compress) and restore (decompress and
// copy into the canvas) one, for zstd at several levels and for LZ4, each beside a memcpy of the
// same canvas measured in this run (counter "x_memcpy": how many memcpy times one operation takes).
#include <benchmark/benchmark.h>
#include <memory>
#include <string>

#include "backend/services/ZstdCompressor.h"
#include "bench/Lz4BlockCompressor.h"
#include "bench/MemcpyReference.h"
#include "pixels/SnapshotHistory.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

const std::vector<uint8_t>& SampleCanvas(int which) {
    static const std::vector<uint8_t> white = samples::Sheet{}.pixels;
    static const std::vector<uint8_t> few = samples::FewStrokes().pixels;
    static const std::vector<uint8_t> busy = samples::BusyPicture().pixels;
    return which == 0 ? white : which == 1 ? few : busy;
}

const char* CanvasName(int which) {
    return which == 0 ? "white" : which == 1 ? "few_strokes" : "busy";
}

std::unique_ptr<Compressor> MakeCompressor(int codec) {
    switch (codec) {
    case 0:
        return std::make_unique<Lz4BlockCompressor>(Lz4BlockCompressor::Mode::Fast);
    case 1:
        return std::make_unique<Lz4BlockCompressor>(Lz4BlockCompressor::Mode::HighCompression);
    default:
        return std::make_unique<ZstdCompressor>(codec - 10);
    }
}

std::string CodecName(int codec) {
    return codec == 0 ? "lz4" : codec == 1 ? "lz4hc" : "zstd" + std::to_string(codec - 10);
}

void Describe(benchmark::State& state, const bench::BesideMemcpy& timing, int codec, int canvas,
              size_t storedBytes) {
    state.SetLabel(CodecName(codec) + "/" + CanvasName(canvas));
    state.counters["bytes"] = double(storedBytes);
    timing.Report(state);
}

BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyCanvas")->Arg(int64_t(samples::kSheetBytes));

void BM_Record(benchmark::State& state) {
    const int codec = int(state.range(0));
    const int canvas = int(state.range(1));
    const auto compressor = MakeCompressor(codec);
    SnapshotHistory history(*compressor);
    bench::BesideMemcpy timing(samples::kSheetBytes);
    for (auto _ : state) {
        timing.Time([&] { history.Append(SampleCanvas(canvas)); });
        state.PauseTiming();
        history.RemoveNewest(1);
        state.ResumeTiming();
    }
    history.Append(SampleCanvas(canvas));
    Describe(state, timing, codec, canvas, history.StoredBytes());
}

void BM_Restore(benchmark::State& state) {
    const int codec = int(state.range(0));
    const int canvas = int(state.range(1));
    const auto compressor = MakeCompressor(codec);
    SnapshotHistory history(*compressor);
    history.Append(SampleCanvas(canvas));
    std::vector<uint8_t> target(samples::kSheetBytes);
    bench::BesideMemcpy timing(samples::kSheetBytes);
    for (auto _ : state) {
        bool restored = false;
        timing.Time([&] { restored = history.CopyOut(0, target); });
        if (!restored) {
            state.SkipWithError("restore failed");
        }
        benchmark::ClobberMemory();
    }
    Describe(state, timing, codec, canvas, history.StoredBytes());
}

// Codecs: 0 lz4, 1 lz4hc, 10 + level for zstd (9 is zstd's fast level -1). Canvases: 0 white, 1 few strokes,
// 2 busy.
void Codecs(benchmark::internal::Benchmark* bench) {
    for (const int codec : {0, 1, 9, 11, 13, 16}) {
        for (const int canvas : {0, 1, 2}) {
            bench->Args({codec, canvas});
        }
    }
}
BENCHMARK(BM_Record)->Apply(Codecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Restore)->Apply(Codecs)->Unit(benchmark::kMicrosecond);

// A painting session of 200 strokes, each snapshot the canvas after one more stroke: the average
// compressed bytes per snapshot, and how many such snapshots the default budget holds.
void BM_SessionBytesPerSnapshot(benchmark::State& state) {
    const int codec = int(state.range(0));
    const auto compressor = MakeCompressor(codec);
    constexpr int kStrokes = 200;
    size_t stored = 0;
    for (auto _ : state) {
        SnapshotHistory history(*compressor);
        samples::Sheet sheet;
        std::mt19937 random(5);
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            samples::PaintStroke(sheet, random);
            history.Append(sheet.pixels);
        }
        stored = history.StoredBytes();
    }
    state.SetLabel(CodecName(codec));
    state.counters["bytes_per_snapshot"] = double(stored) / kStrokes;
    state.counters["snapshots_in_budget"] =
        double(SnapshotHistory::kDefaultBudgetBytes) / (double(stored) / kStrokes);
    state.counters["raw_bytes_per_snapshot"] = double(samples::kSheetBytes);
}
BENCHMARK(BM_SessionBytesPerSnapshot)
    ->Arg(0)
    ->Arg(9)
    ->Arg(11)
    ->Arg(13)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
