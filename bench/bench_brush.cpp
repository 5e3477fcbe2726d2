// One dab and one line of dabs of each round brush at brush sizes 8 and 40 on the 1024 x 576 sheet,
// each reported beside a memcpy of the whole canvas measured in the same run: x_memcpy is one
// call's time in memcpy times (2,359,296 bytes), memcpy_us the reference itself. The frames of the
// magic and the pattern brush at size 40 (one fast stroke's line of dabs) are also reported beside
// the marker's frame measured in the same run: figure and reference in microseconds, ratio the two.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <vector>

#include "bench/MemcpyReference.h"
#include "engine/SeededRandom.h"
#include "pixels/Dab.h"
#include "pixels/Line.h"

namespace quillory {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr size_t kCanvasBytes = size_t{kWidth} * kHeight * 4;
constexpr ByteColor kPaint{230, 25, 35, 255};
// A stroke that moved fast in one frame: about 335 canvas pixels.
constexpr Vec2 kLineStart{100.5f, 120.25f};
constexpr Vec2 kLineEnd{400.75f, 270.5f};

enum class Brush { Pencil, Marker, Pattern, Magic };

struct Sheet {
    std::vector<uint8_t> pixels = std::vector<uint8_t>(kCanvasBytes, 255);
    std::vector<uint8_t> pattern = std::vector<uint8_t>(size_t{16} * 16 * 4, 90);
    SeededRandom random{20240611};

    PictureView View() { return {pixels, kWidth, kHeight}; }
    PatternView Pattern() const { return PatternView::FromColumns(pattern, 16, 16); }

    void DabAt(Brush brush, int x, int y, int size) {
        const Dab dab{x, y, size};
        switch (brush) {
        case Brush::Pencil:
            DrawSolidDab(View(), {}, dab, kPaint);
            break;
        case Brush::Marker:
            DrawMarkerDab(View(), {}, dab, kPaint);
            break;
        case Brush::Pattern:
            DrawPatternDab(View(), {}, dab, Pattern());
            break;
        case Brush::Magic:
            DrawMagicDab(View(), {}, dab, kPaint, random);
            break;
        }
    }
};

void BM_Dab(benchmark::State& state, Brush brush) {
    const int size = static_cast<int>(state.range(0));
    Sheet sheet;
    bench::BesideMemcpy timer(kCanvasBytes);
    for (auto _ : state) {
        timer.Time([&] { sheet.DabAt(brush, 512, 288, size); });
        benchmark::ClobberMemory();
    }
    timer.Report(state);
}

void BM_Line(benchmark::State& state, Brush brush) {
    const int size = static_cast<int>(state.range(0));
    Sheet sheet;
    bench::BesideMemcpy timer(kCanvasBytes);
    for (auto _ : state) {
        timer.Time([&] {
            ForEachLineDab(kLineStart, kLineEnd, size, [&](int x, int y) { sheet.DabAt(brush, x, y, size); });
        });
        benchmark::ClobberMemory();
    }
    timer.Report(state);
}

// The best mean over several batches of one line of dabs: other work on the machine only adds time.
double LineSeconds(Sheet& sheet, Brush brush, int size) {
    constexpr int kBatches = 15;
    constexpr int kRounds = 5;
    double best = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int round = 0; round < kRounds; ++round) {
            ForEachLineDab(kLineStart, kLineEnd, size, [&](int x, int y) { sheet.DabAt(brush, x, y, size); });
            benchmark::ClobberMemory();
        }
        const double mean =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kRounds;
        best = batch == 0 ? mean : std::min(best, mean);
    }
    return best;
}

void BM_BrushFrame(benchmark::State& state, Brush brush) {
    constexpr int kSize = 40;
    Sheet sheet;
    for (auto _ : state) {
        ForEachLineDab(kLineStart, kLineEnd, kSize, [&](int x, int y) { sheet.DabAt(brush, x, y, kSize); });
        benchmark::ClobberMemory();
    }
    const double figure = LineSeconds(sheet, brush, kSize);
    const double reference = LineSeconds(sheet, Brush::Marker, kSize);
    state.counters["figure"] = figure * 1e6;
    state.counters["reference"] = reference * 1e6;
    state.counters["ratio"] = figure / reference;
}

BENCHMARK_CAPTURE(BM_Dab, Pencil, Brush::Pencil)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Dab, Marker, Brush::Marker)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Dab, Pattern, Brush::Pattern)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Dab, Magic, Brush::Magic)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Line, Pencil, Brush::Pencil)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Line, Marker, Brush::Marker)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Line, Pattern, Brush::Pattern)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_Line, Magic, Brush::Magic)->Arg(8)->Arg(40);
BENCHMARK_CAPTURE(BM_BrushFrame, magic_vs_marker, Brush::Magic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BrushFrame, pattern_vs_marker, Brush::Pattern)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench::MemcpyBenchmark)->Arg(static_cast<int64_t>(kCanvasBytes));

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
