// The span fill beside the plain breadth-first reference and a floor, all measured in the same run,
// on a whole 1024 x 576 blank sheet and on one typical closed shape of a colouring page. The floor
// is the least any fill does: read the region's decision bytes and write its canvas bytes (one
// memcpy of that size) and write every byte of the lock mask (one memset). Each of the three is
// timed as its best batch mean (BestMeanSeconds). Counters: fill_us, reference_us, floor_us,
// x_vs_reference = reference / fill (targets: sheet >= 20, shape >= 10), x_vs_floor = fill / floor
// (target <= 2); with OpenCV installed also opencv_us and x_vs_opencv = OpenCV / fill. The
// pattern bucket over the whole sheet is measured the same way, for the record.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "pixels/Dab.h"
#include "pixels/FloodFill.h"
#include "pixels/Line.h"
#include "tests/pixels/ReferenceFloodFill.h"

#if defined(QUILLORY_BENCH_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

namespace quillory {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 576;
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;
constexpr ByteColor kInk{0, 0, 0, 255};
constexpr ByteColor kPaints[2] = {{230, 25, 35, 255}, {20, 90, 220, 255}};

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

enum class Decider { Canvas, Outline };

enum class Write { Paint, Pattern };

struct Scene {
    std::vector<uint8_t> canvas = std::vector<uint8_t>(kBytes, 255);
    std::vector<uint8_t> outline = std::vector<uint8_t>(kBytes, 0); // transparent
    std::vector<uint8_t> pattern = std::vector<uint8_t>(size_t{8} * 8 * 4, 0);
    Decider decider = Decider::Canvas;
    Write write = Write::Paint;
    int seedX = 0;
    int seedY = 0;
};

// A thick outline stroke, drawn with the board's own round dabs along the board's own lines.
void Stroke(Scene& scene, Vec2 from, Vec2 to) {
    const PictureView outline{scene.outline, kWidth, kHeight};
    ForEachLineDab(from, to, 0, [&](int x, int y) { DrawSolidDab(outline, {}, {x, y, 4}, kInk); });
}

void Ring(Scene& scene, Vec2 centre, float rx, float ry) {
    constexpr int kSteps = 180;
    constexpr float kTurn = 6.2831853f;
    for (int i = 0; i < kSteps; ++i) {
        const float a0 = kTurn * static_cast<float>(i) / kSteps;
        const float a1 = kTurn * static_cast<float>(i + 1) / kSteps;
        Stroke(scene, {centre.x + rx * std::cos(a0), centre.y + ry * std::sin(a0)},
               {centre.x + rx * std::cos(a1), centre.y + ry * std::sin(a1)});
    }
}

Scene BlankSheet() {
    Scene scene;
    scene.seedX = 512;
    scene.seedY = 288;
    return scene;
}

// The pattern bucket on a page whose outline is still empty: the whole sheet, decided by the
// outline, so that every round fills the same region with an 8 x 8 pattern of varied texels.
Scene PatternSheet() {
    Scene scene = BlankSheet();
    scene.decider = Decider::Outline;
    scene.write = Write::Pattern;
    for (size_t i = 0; i < scene.pattern.size(); ++i) {
        scene.pattern[i] = static_cast<uint8_t>(i * 37 + 11);
    }
    return scene;
}

// A page in the manner of the bundled ones: a frame, a body, a head, wheels, a sun and a window,
// in lines 7 pixels wide. The seed lies in the body, which a wheel and a window bite into.
Scene ColouringPage() {
    Scene scene;
    scene.decider = Decider::Outline;
    Stroke(scene, {8, 8}, {1015, 8});
    Stroke(scene, {1015, 8}, {1015, 567});
    Stroke(scene, {1015, 567}, {8, 567});
    Stroke(scene, {8, 567}, {8, 8});
    Stroke(scene, {8, 120}, {1015, 120}); // the ground
    Ring(scene, {420, 260}, 230, 110);    // body
    Ring(scene, {700, 380}, 90, 80);      // head
    Ring(scene, {300, 150}, 45, 45);      // wheels
    Ring(scene, {540, 150}, 45, 45);
    Ring(scene, {880, 480}, 50, 50); // sun
    Stroke(scene, {330, 250}, {470, 250});
    Stroke(scene, {470, 250}, {470, 320});
    Stroke(scene, {470, 320}, {330, 320});
    Stroke(scene, {330, 320}, {330, 250});
    scene.seedX = 250;
    scene.seedY = 260;
    return scene;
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

const std::vector<uint8_t>& DecisionOf(const Scene& scene) {
    return scene.decider == Decider::Canvas ? scene.canvas : scene.outline;
}

// The plain breadth-first fill on its own copy of the scene.
double ReferenceSeconds(Scene scene) {
    std::vector<uint8_t> lock(kBytes, 0);
    const uint8_t* decision = DecisionOf(scene).data();
    const bool paint = scene.write == Write::Paint;
    return BestMeanSeconds(4, [&](int round) {
        const testing::ReferenceFill reference{
            decision,
            &scene.canvas,
            &lock,
            kWidth,
            kHeight,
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
double FloorSeconds(const Scene& scene, size_t regionPixels) {
    std::vector<uint8_t> canvas(kBytes, 0);
    std::vector<uint8_t> lock(kBytes, 0);
    const uint8_t* decision = DecisionOf(scene).data();
    return BestMeanSeconds(20, [&](int round) {
        std::memcpy(canvas.data(), decision, regionPixels * 4);
        std::memset(lock.data(), round & 1, kBytes);
    });
}

#if defined(QUILLORY_BENCH_OPENCV)
// OpenCV fills pictures of one or three channels only, so it gets the channel that carries the
// region here (the outline's alpha, the sheet's red): a 4-connected fill with the same fixed range
// against the seed, painting the seed's own value so that every round finds the same region.
double OpenCvSeconds(const Scene& scene) {
    const std::vector<uint8_t>& decision = DecisionOf(scene);
    const size_t channel = scene.decider == Decider::Outline ? 3 : 0;
    cv::Mat image(kHeight, kWidth, CV_8UC1);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            image.at<uint8_t>(y, x) =
                decision[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4 + channel];
        }
    }
    cv::Mat mask(kHeight + 2, kWidth + 2, CV_8UC1);
    const double seedValue = image.at<uint8_t>(scene.seedY, scene.seedX);
    return BestMeanSeconds(20, [&](int) {
        mask.setTo(cv::Scalar(0));
        cv::floodFill(image, mask, cv::Point(scene.seedX, scene.seedY), cv::Scalar(seedValue), nullptr,
                      cv::Scalar(128), cv::Scalar(128), 4 | cv::FLOODFILL_FIXED_RANGE | (1 << 8));
    });
}
#endif

void FillBeside(benchmark::State& state, Scene scene) {
    FloodFill fill;
    std::vector<uint8_t> lock(kBytes, 0);
    const PictureView canvas{scene.canvas, kWidth, kHeight};
    const ConstPictureView decision{DecisionOf(scene), kWidth, kHeight};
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
    const double fillSeconds = BestMeanSeconds(20, fillOnce);
    const double referenceSeconds = ReferenceSeconds(scene);
    const double floorSeconds = FloorSeconds(scene, regionPixels);
    state.counters["region_px"] = static_cast<double>(regionPixels);
    state.counters["fill_us"] = fillSeconds * 1e6;
    state.counters["reference_us"] = referenceSeconds * 1e6;
    state.counters["floor_us"] = floorSeconds * 1e6;
    state.counters["x_vs_reference"] = referenceSeconds / fillSeconds;
    state.counters["x_vs_floor"] = fillSeconds / floorSeconds;
#if defined(QUILLORY_BENCH_OPENCV)
    const double openCvSeconds = OpenCvSeconds(scene);
    state.counters["opencv_us"] = openCvSeconds * 1e6;
    state.counters["x_vs_opencv"] = openCvSeconds / fillSeconds;
#endif
}

void BM_FillWholeSheet(benchmark::State& state) {
    FillBeside(state, BlankSheet());
}

void BM_FillColouringPageShape(benchmark::State& state) {
    FillBeside(state, ColouringPage());
}

void BM_PatternFillWholeSheet(benchmark::State& state) {
    FillBeside(state, PatternSheet());
}

BENCHMARK(BM_FillWholeSheet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillColouringPageShape)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PatternFillWholeSheet)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
