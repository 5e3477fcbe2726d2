// The span fill beside the plain breadth-first reference and a floor, all measured in the same run,
// on a whole 1024 x 576 blank sheet, on one typical closed shape of a colouring page, and on the
// narrow shapes: a maze of two-pixel corridors and a comb of one-pixel teeth. The floor is the
// least any fill does: read the region's decision bytes and write its canvas bytes (one memcpy of
// that size) and write every byte of the lock mask (one memset). Each is timed as its best batch
// mean (BestMeanSeconds; the fill and OpenCV batch by batch in turn). Every benchmark reports figure (the
// fill, us), reference (us) and ratio = figure / reference: the open shapes against the floor, the narrow
// ones in two benchmarks, one against the breadth-first fill (vs_bfs) and, when OpenCV is installed, one
// against OpenCV's floodFill (vs_opencv). The older counters stay beside them: x_vs_reference = reference /
// fill, x_vs_floor = fill / floor, and with OpenCV opencv_us and x_vs_opencv = OpenCV / fill.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <utility>
#include <vector>

#include "bench/FillScenes.h"
#include "pixels/FloodFill.h"
#include "tests/pixels/ReferenceFloodFill.h"

#if defined(QUILLORY_BENCH_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

namespace quillory::bench {
namespace {

constexpr ByteColor kPaints[2] = {{230, 25, 35, 255}, {20, 90, 220, 255}};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The best mean, over several batches, of `rounds` calls of body(round): the machine's other work
// only ever adds time, so the least batch is the fairest figure for each of the three compared.
template <typename Body> double BestMeanSeconds(int rounds, Body&& body) {
    constexpr int kBatches = 15;
    body(0); // warm the caches
    double best = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        const auto start = Clock::now();
        for (int round = 1; round <= rounds; ++round) {
            body(batch * rounds + round);
            benchmark::ClobberMemory();
        }
        const double mean = Seconds(start) / rounds;
        best = batch == 0 ? mean : std::min(best, mean);
    }
    return best;
}

// Alternating the paint keeps a canvas-decided fill from meeting its own colour at the seed.
ByteColor PaintOfRound(int round) {
    return kPaints[round % 2];
}

// The plain breadth-first fill on its own copy of the scene.
double ReferenceSeconds(FillScene scene) {
    std::vector<uint8_t> lock(kFillBytes, 0);
    const uint8_t* decision = scene.Decision().data();
    const bool paint = scene.write == Write::Paint;
    return BestMeanSeconds(4, [&](int round) {
        const testing::ReferenceFill reference{
            decision,
            &scene.canvas,
            &lock,
            kFillWidth,
            kFillHeight,
            paint ? testing::ReferenceWrite::Color : testing::ReferenceWrite::Pattern,
            paint ? testing::ReferenceStop::WhenSeedHasTheColor : testing::ReferenceStop::Never,
            PaintOfRound(round),
            PatternView::FromColumns(scene.pattern, 8, 8),
            true};
        reference.Run(scene.seedX, scene.seedY);
    });
}

// The least any fill does: read the region's decision bytes and write its canvas bytes (one
// memcpy of that many bytes), and write every byte of the lock mask (one memset).
double FloorSeconds(const FillScene& scene, size_t regionPixels) {
    std::vector<uint8_t> canvas(kFillBytes, 0);
    std::vector<uint8_t> lock(kFillBytes, 0);
    const uint8_t* decision = scene.Decision().data();
    return BestMeanSeconds(20, [&](int round) {
        std::memcpy(canvas.data(), decision, regionPixels * 4);
        std::memset(lock.data(), round & 1, kFillBytes);
    });
}

// The best means of two bodies timed batch by batch in turn, so that the machine's other work
// falls on both alike: used where two figures are compared as a ratio.
template <typename First, typename Second>
std::pair<double, double> BestMeansInTurn(int rounds, First&& first, Second&& second) {
    constexpr int kBatches = 15;
    first(0);
    second(0);
    double best[2] = {0, 0};
    for (int batch = 0; batch < kBatches; ++batch) {
        for (int which = 0; which < 2; ++which) {
            const auto start = Clock::now();
            for (int round = 1; round <= rounds; ++round) {
                which == 0 ? first(batch * rounds + round) : second(batch * rounds + round);
                benchmark::ClobberMemory();
            }
            const double mean = Seconds(start) / rounds;
            best[which] = batch == 0 ? mean : std::min(best[which], mean);
        }
    }
    return {best[0], best[1]};
}

#if defined(QUILLORY_BENCH_OPENCV)
// OpenCV fills pictures of one or three channels only, so it gets the channel that carries the
// region here (the outline's alpha, the sheet's red): a 4-connected fill with the same fixed range
// against the seed, painting the seed's own value so that every round finds the same region.
struct OpenCvFill {
    cv::Mat image;
    cv::Mat mask;
    cv::Point seed;
    double seedValue = 0;

    explicit OpenCvFill(const FillScene& scene)
        : image(kFillHeight, kFillWidth, CV_8UC1), mask(kFillHeight + 2, kFillWidth + 2, CV_8UC1),
          seed(scene.seedX, scene.seedY) {
        const std::vector<uint8_t>& decision = scene.Decision();
        const size_t channel = scene.decider == Decider::Outline ? 3 : 0;
        for (int y = 0; y < kFillHeight; ++y) {
            for (int x = 0; x < kFillWidth; ++x) {
                image.at<uint8_t>(y, x) =
                    decision[(static_cast<size_t>(y) * kFillWidth + static_cast<size_t>(x)) * 4 + channel];
            }
        }
        seedValue = image.at<uint8_t>(scene.seedY, scene.seedX);
    }

    void operator()(int) {
        mask.setTo(cv::Scalar(0));
        cv::floodFill(image, mask, seed, cv::Scalar(seedValue), nullptr, cv::Scalar(128), cv::Scalar(128),
                      4 | cv::FLOODFILL_FIXED_RANGE | (1 << 8));
    }
};
#endif

enum class Beside { Floor, Bfs, OpenCv };

void Report(benchmark::State& state, double figureSeconds, double referenceSeconds) {
    state.counters["figure"] = figureSeconds * 1e6;
    state.counters["reference"] = referenceSeconds * 1e6;
    state.counters["ratio"] = figureSeconds / referenceSeconds;
}

void FillBeside(benchmark::State& state, const FillScene& original, Beside beside) {
    FillScene scene = original;
    FloodFill fill;
    std::vector<uint8_t> lock(kFillBytes, 0);
    const PictureView canvas{scene.canvas, kFillWidth, kFillHeight};
    const ConstPictureView decision{scene.Decision(), kFillWidth, kFillHeight};
    const PatternView pattern = PatternView::FromColumns(scene.pattern, 8, 8);
    const auto fillOnce = [&](int round) {
        if (scene.write == Write::Paint) {
            fill.FillSolid(decision, scene.seedX, scene.seedY, canvas, PaintOfRound(round), lock);
        } else {
            fill.FillPattern(decision, scene.seedX, scene.seedY, canvas, pattern, lock);
        }
    };
    int round = 0;
    for (auto _ : state) {
        fillOnce(round++);
        benchmark::ClobberMemory();
    }
    const size_t regionPixels = fill.RegionPixels();
    state.counters["region_px"] = static_cast<double>(regionPixels);
    if (beside == Beside::OpenCv) {
#if defined(QUILLORY_BENCH_OPENCV)
        OpenCvFill openCv(original);
        const auto [fillSeconds, openCvSeconds] = BestMeansInTurn(20, fillOnce, openCv);
        state.counters["fill_us"] = fillSeconds * 1e6;
        state.counters["opencv_us"] = openCvSeconds * 1e6;
        state.counters["x_vs_opencv"] = openCvSeconds / fillSeconds;
        Report(state, fillSeconds, openCvSeconds);
#endif
        return;
    }
    const double fillSeconds = BestMeanSeconds(20, fillOnce);
    const double referenceSeconds = ReferenceSeconds(original);
    const double floorSeconds = FloorSeconds(original, regionPixels);
    state.counters["fill_us"] = fillSeconds * 1e6;
    state.counters["reference_us"] = referenceSeconds * 1e6;
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["x_vs_reference"] = referenceSeconds / fillSeconds;
    state.counters["x_vs_floor"] = fillSeconds / floorSeconds;
    Report(state, fillSeconds, beside == Beside::Floor ? floorSeconds : referenceSeconds);
}

void BM_FillWholeSheet(benchmark::State& state) {
    FillBeside(state, BlankSheet(), Beside::Floor);
}

void BM_FillColouringPageShape(benchmark::State& state) {
    FillBeside(state, ColouringPage(), Beside::Floor);
}

void BM_PatternFillWholeSheet(benchmark::State& state) {
    FillBeside(state, PatternSheet(), Beside::Floor);
}

void BM_FillMaze(benchmark::State& state, Beside beside) {
    static const FillScene maze = Maze();
    FillBeside(state, maze, beside);
}

void BM_FillComb(benchmark::State& state, Beside beside) {
    static const FillScene comb = Comb();
    FillBeside(state, comb, beside);
}

BENCHMARK(BM_FillWholeSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillColouringPageShape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternFillWholeSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillMaze, vs_bfs, Beside::Bfs)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillComb, vs_bfs, Beside::Bfs)->Unit(benchmark::kMicrosecond);
#if defined(QUILLORY_BENCH_OPENCV)
BENCHMARK_CAPTURE(BM_FillMaze, vs_opencv, Beside::OpenCv)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FillComb, vs_opencv, Beside::OpenCv)->Unit(benchmark::kMicrosecond);
#endif

} // namespace
} // namespace quillory::bench

BENCHMARK_MAIN();
