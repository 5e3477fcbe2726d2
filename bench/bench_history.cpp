// Undo snapshots. The goals: one undo step of a busy picture, recorded after a stroke and restored
// by an undo, each beside a memcpy of the canvas measured in this run, and the bytes a step adds
// beside the raw canvas a plain copy would take. Then what chose the design: the tile size, and the
// codecs on whole-canvas snapshots (every tile taken anew, as the first snapshot is).
// Counters: figure, reference, ratio = figure / reference (bench.md); "x_memcpy" where a time is
// only compared.
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include "backend/services/Lz4Compressor.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/Lz4BlockCompressor.h"
#include "bench/MemcpyReference.h"
#include "pixels/SnapshotHistory.h"
#include "pixels/TouchedTiles.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using Clock = std::chrono::steady_clock;

void Ratio(benchmark::State& state, double figure, double reference) {
    state.counters["figure"] = figure;
    state.counters["reference"] = reference;
    state.counters["ratio"] = figure / reference;
}

// A painting session on top of the busy sample picture: 200 strokes, each recorded as the board
// records it (the dabs' areas marked, then the snapshot), each followed by an undo and a redo
// that bring the canvas back. Averages per step.
struct SessionFigures {
    double recordSeconds = 0;
    double restoreSeconds = 0; // undo and redo alike
    double bytesPerStep = 0;
};

SessionFigures PlaySession(Compressor& compressor, int tileSize) {
    constexpr int kSteps = 200;
    samples::Sheet sheet = samples::BusyPicture();
    SnapshotHistory history(compressor, sheet.width, sheet.height, SnapshotHistory::kDefaultBudgetBytes,
                            tileSize);
    TouchedTiles touched(history.Grid());
    history.Append(sheet.pixels);
    const size_t startBytes = history.StoredBytes();
    std::mt19937 random(5);
    Clock::duration record{};
    Clock::duration restore{};
    for (int step = 1; step <= kSteps; ++step) {
        samples::PaintStroke(sheet, random, [&](int x, int y, int radius) {
            touched.Mark(x - radius, y - radius, x + radius + 1, y + radius + 1);
        });
        auto start = Clock::now();
        history.Append(sheet.pixels, touched);
        touched.Clear();
        record += Clock::now() - start;

        start = Clock::now();
        const bool undone = history.Restore(step - 1, sheet.pixels, step, touched);
        const bool redone = history.Restore(step, sheet.pixels, step - 1, touched);
        restore += Clock::now() - start;
        benchmark::DoNotOptimize(sheet.pixels.data());
        if (!undone || !redone) {
            return {};
        }
    }
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    return {seconds(record) / kSteps, seconds(restore) / (2 * kSteps),
            double(history.StoredBytes() - startBytes) / kSteps};
}

// The session at the app's tile size and codec; a failed restore reports an error.
SessionFigures AppSession(benchmark::State& state) {
    Lz4Compressor lz4;
    SessionFigures figures;
    for (auto _ : state) {
        figures = PlaySession(lz4, SnapshotHistory::kDefaultTileSize);
    }
    if (figures.restoreSeconds == 0) {
        state.SkipWithError("a restore failed");
    }
    return figures;
}

void BM_HistoryRecordStep(benchmark::State& state) {
    const SessionFigures figures = AppSession(state);
    Ratio(state, figures.recordSeconds * 1e6, bench::MemcpySeconds(samples::kSheetBytes) * 1e6);
}
BENCHMARK(BM_HistoryRecordStep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HistoryRestoreStep(benchmark::State& state) {
    const SessionFigures figures = AppSession(state);
    Ratio(state, figures.restoreSeconds * 1e6, bench::MemcpySeconds(samples::kSheetBytes) * 1e6);
}
BENCHMARK(BM_HistoryRestoreStep)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_HistoryBytesPerStep(benchmark::State& state) {
    const SessionFigures figures = AppSession(state);
    Ratio(state, figures.bytesPerStep / 1024, double(samples::kSheetBytes) / 1024);
    state.counters["snapshots_in_budget"] =
        double(SnapshotHistory::kDefaultBudgetBytes) / figures.bytesPerStep;
}
BENCHMARK(BM_HistoryBytesPerStep)->Iterations(1)->Unit(benchmark::kMillisecond);

// A bucket fill's step: the tiles of the region the fill leaves in the lock mask found and
// recorded, on the busy picture, beside a memcpy of the canvas. Twenty oval fills, averaged.
void BM_HistoryRecordFill(benchmark::State& state) {
    constexpr int kFills = 20;
    Lz4Compressor lz4;
    double seconds = 0;
    for (auto _ : state) {
        samples::Sheet sheet = samples::BusyPicture();
        SnapshotHistory history(lz4, sheet.width, sheet.height);
        TouchedTiles touched(history.Grid());
        history.Append(sheet.pixels);
        std::mt19937 random(9);
        std::vector<uint8_t> lock(sheet.pixels.size());
        Clock::duration spent{};
        for (int fill = 0; fill < kFills; ++fill) {
            const std::vector<uint8_t> before = sheet.pixels;
            samples::PaintFill(sheet, random);
            for (size_t i = 0; i < lock.size(); i += 4) {
                lock[i] = std::equal(before.begin() + ptrdiff_t(i), before.begin() + ptrdiff_t(i) + 4,
                                     sheet.pixels.begin() + ptrdiff_t(i))
                              ? 0
                              : 1;
            }
            const auto start = Clock::now();
            touched.MarkRegion(lock);
            history.Append(sheet.pixels, touched);
            touched.Clear();
            spent += Clock::now() - start;
        }
        seconds = std::chrono::duration<double>(spent).count() / kFills;
    }
    Ratio(state, seconds * 1e6, bench::MemcpySeconds(samples::kSheetBytes) * 1e6);
}
BENCHMARK(BM_HistoryRecordFill)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same session at other tile sizes (pixels): record and restore in memcpy times, KB a step.
void BM_HistoryTileSize(benchmark::State& state) {
    Lz4Compressor lz4;
    SessionFigures figures;
    for (auto _ : state) {
        figures = PlaySession(lz4, int(state.range(0)));
    }
    const double memcpy = bench::MemcpySeconds(samples::kSheetBytes);
    state.counters["record_x_memcpy"] = figures.recordSeconds / memcpy;
    state.counters["restore_x_memcpy"] = figures.restoreSeconds / memcpy;
    state.counters["kb_per_step"] = figures.bytesPerStep / 1024;
    // And the first snapshot of a sheet a minute into colouring, every tile taken.
    const std::vector<uint8_t> few = samples::FewStrokes().pixels;
    SnapshotHistory whole(lz4, samples::kSheetWidth, samples::kSheetHeight,
                          SnapshotHistory::kDefaultBudgetBytes, int(state.range(0)));
    whole.Append(few);
    state.counters["kb_first_snapshot"] = double(whole.StoredBytes()) / 1024;
    ZstdCompressor zstd;
    SnapshotHistory wholeZstd(zstd, samples::kSheetWidth, samples::kSheetHeight,
                              SnapshotHistory::kDefaultBudgetBytes, int(state.range(0)));
    wholeZstd.Append(few);
    state.counters["kb_first_snapshot_zstd"] = double(wholeZstd.StoredBytes()) / 1024;
}
BENCHMARK(BM_HistoryTileSize)
    ->Arg(16)
    ->Arg(32)
    ->Arg(40)
    ->Arg(48)
    ->Arg(56)
    ->Arg(64)
    ->Arg(128)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The same session kept the way it was before tiles: one zstd block of the whole canvas a step
// (a tile as large as the canvas), for the before-and-after in the same run.
void BM_HistoryWholeCanvasZstd(benchmark::State& state) {
    ZstdCompressor zstd;
    SessionFigures figures;
    for (auto _ : state) {
        figures = PlaySession(zstd, samples::kSheetWidth);
    }
    const double memcpy = bench::MemcpySeconds(samples::kSheetBytes);
    state.counters["record_x_memcpy"] = figures.recordSeconds / memcpy;
    state.counters["restore_x_memcpy"] = figures.restoreSeconds / memcpy;
    state.counters["kb_per_step"] = figures.bytesPerStep / 1024;
}
BENCHMARK(BM_HistoryWholeCanvasZstd)->Iterations(1)->Unit(benchmark::kMillisecond);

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
        return std::make_unique<Lz4Compressor>();
    case 1:
        return std::make_unique<Lz4BlockCompressor>();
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

// A whole-canvas snapshot: every tile compressed.
void BM_RecordWholeCanvas(benchmark::State& state) {
    const int codec = int(state.range(0));
    const int canvas = int(state.range(1));
    const auto compressor = MakeCompressor(codec);
    SnapshotHistory history(*compressor, samples::kSheetWidth, samples::kSheetHeight);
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

// Every tile decoded and written, as after a clear or by a test's read of a snapshot.
void BM_RestoreWholeCanvas(benchmark::State& state) {
    const int codec = int(state.range(0));
    const int canvas = int(state.range(1));
    const auto compressor = MakeCompressor(codec);
    SnapshotHistory history(*compressor, samples::kSheetWidth, samples::kSheetHeight);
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

// Codecs: 0 lz4, 1 lz4hc, 10 + level for zstd (9 is zstd's fast level -1). Canvases: 0 white, 1 few
// strokes, 2 busy.
void Codecs(benchmark::internal::Benchmark* bench) {
    for (const int codec : {0, 1, 9, 11, 13}) {
        for (const int canvas : {0, 1, 2}) {
            bench->Args({codec, canvas});
        }
    }
}
BENCHMARK(BM_RecordWholeCanvas)->Apply(Codecs)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RestoreWholeCanvas)->Apply(Codecs)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
