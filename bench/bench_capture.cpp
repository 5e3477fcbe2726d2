// One capture as the screenshot button makes it: the drawn frame read back into an RGBA picture
// (through the engine's read-back from the offscreen drawer), encoded as a JPEG at quality 75 and
// written to a file, at 1280 x 720 and 1920 x 1080, and each stage alone. The frame shows a busy
// painted sheet, so the JPEG is as large as a child's picture makes it. Every figure sits beside
// a memcpy of the frame's RGBA bytes ("x_memcpy": how many memcpy times). BM_CaptureReadBack and
// BM_CaptureToJpeg also give "figure", "reference" and "ratio": the read-back beside a memcpy of
// the frame, and read-back plus encoding beside the encoding alone, paired in every iteration.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "backend/sdl/OffscreenDrawer.h"
#include "backend/services/DiskFileSystem.h"
#include "backend/services/TurboJpegEncoder.h"
#include "bench/MemcpyReference.h"
#include "engine/CpuGraphics.h"
#include "tests/support/DrawItems.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

constexpr int kQuality = 75;

// A drawn frame of a busy painted sheet, kept readable for the engine's read-back.
struct DrawnFrame {
    DrawnFrame(int w, int h) : width(w), height(h), drawer(w, h), graphics(w, h) {
        const samples::Sheet sheet = samples::BusyPicture();
        auto canvas = std::make_shared<Texture>(sheet.width, sheet.height);
        canvas->LoadRawBytes(sheet.pixels);
        canvas->Commit();
        DrawList list;
        list.width = w;
        list.height = h;
        list.items.push_back(samples::RectItem({0, 0, float(w), float(h)}, canvas));
        drawer.Draw(list);
        graphics.SetFrameSource(&drawer);
    }
    size_t FrameBytes() const { return size_t(width) * size_t(height) * 4; }
    Texture Capture() {
        Texture picture(width, height, PixelFormat::Rgba8); // as ScreenshotManager reads it
        if (!graphics.ReadPixels({0, 0, width, height}, picture, 0, 0)) {
            std::abort(); // the benchmark would measure nothing
        }
        return picture;
    }

    int width;
    int height;
    OffscreenDrawer drawer;
    CpuGraphics graphics;
};

std::string OutputPath() {
    static const std::string folder = [] {
        const auto path = std::filesystem::temp_directory_path() / "quillory-bench-capture";
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder + "/capture.jpg";
}

// Args: width, height.
void BM_Capture(benchmark::State& state) {
    DrawnFrame frame(int(state.range(0)), int(state.range(1)));
    TurboJpegEncoder encoder;
    DiskFileSystem files;
    const std::string path = OutputPath();
    bench::BesideMemcpy reference(frame.FrameBytes());
    size_t jpegBytes = 0;
    for (auto _ : state) {
        reference.Time([&] {
            const Texture picture = frame.Capture();
            const std::vector<uint8_t> jpeg = encoder.Encode(picture, kQuality);
            if (!files.WriteWholeFile(path, jpeg)) {
                std::abort();
            }
            jpegBytes = jpeg.size();
        });
    }
    reference.Report(state);
    state.counters["jpeg_kb"] = double(jpegBytes) / 1024.0;
}
BENCHMARK(BM_Capture)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// Sets "figure" and "reference" in microseconds per iteration, and their "ratio".
void ReportPair(benchmark::State& state, std::chrono::duration<double> figure,
                std::chrono::duration<double> reference, int64_t count) {
    const double n = double(std::max<int64_t>(count, 1));
    state.counters["figure"] = figure.count() * 1e6 / n;
    state.counters["reference"] = reference.count() * 1e6 / n;
    state.counters["ratio"] = figure.count() / std::max(reference.count(), 1e-12);
}

void BM_CaptureReadBack(benchmark::State& state) {
    DrawnFrame frame(int(state.range(0)), int(state.range(1)));
    bench::BesideMemcpy reference(frame.FrameBytes());
    for (auto _ : state) {
        reference.Time([&] { benchmark::DoNotOptimize(frame.Capture()); });
    }
    reference.Report(state);
    const double memcpy = bench::MemcpySeconds(frame.FrameBytes());
    state.counters["figure"] = state.counters["x_memcpy"] * memcpy * 1e6;
    state.counters["reference"] = memcpy * 1e6;
    state.counters["ratio"] = state.counters["x_memcpy"];
}
BENCHMARK(BM_CaptureReadBack)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

void BM_CaptureEncode(benchmark::State& state) {
    DrawnFrame frame(int(state.range(0)), int(state.range(1)));
    const Texture picture = frame.Capture();
    TurboJpegEncoder encoder;
    bench::BesideMemcpy reference(frame.FrameBytes());
    for (auto _ : state) {
        reference.Time([&] { benchmark::DoNotOptimize(encoder.Encode(picture, kQuality)); });
    }
    reference.Report(state);
}
BENCHMARK(BM_CaptureEncode)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

// The capture's own work, read-back and encoding, beside the encoding alone of the same picture,
// both in every iteration. The file's write is left out: it waits for the disk, not for us.
void BM_CaptureToJpeg(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    DrawnFrame frame(int(state.range(0)), int(state.range(1)));
    const Texture captured = frame.Capture();
    TurboJpegEncoder encoder;
    Clock::duration whole{};
    Clock::duration encodeAlone{};
    int64_t count = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        benchmark::DoNotOptimize(encoder.Encode(frame.Capture(), kQuality));
        whole += Clock::now() - start;
        start = Clock::now();
        benchmark::DoNotOptimize(encoder.Encode(captured, kQuality));
        encodeAlone += Clock::now() - start;
        ++count;
    }
    ReportPair(state, whole, encodeAlone, count);
}
BENCHMARK(BM_CaptureToJpeg)
    ->Name("BM_CaptureToJpeg/vs_encode")
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond);

void BM_CaptureWrite(benchmark::State& state) {
    DrawnFrame frame(int(state.range(0)), int(state.range(1)));
    TurboJpegEncoder encoder;
    const std::vector<uint8_t> jpeg = encoder.Encode(frame.Capture(), kQuality);
    DiskFileSystem files;
    const std::string path = OutputPath();
    bench::BesideMemcpy reference(frame.FrameBytes());
    for (auto _ : state) {
        reference.Time([&] { benchmark::DoNotOptimize(files.WriteWholeFile(path, jpeg)); });
    }
    reference.Report(state);
}
BENCHMARK(BM_CaptureWrite)->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

BENCHMARK(bench::MemcpyBenchmark)->Arg(int64_t{1280} * 720 * 4)->Arg(int64_t{1920} * 1080 * 4);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
