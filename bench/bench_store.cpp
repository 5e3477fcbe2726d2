// Saving a picture: one record of 3,145,728 Base64 characters (the form of earlier versions) set
// and flushed into the SQLite store holding 1 or 30 other pictures, compressed and, as the
// reference, the same value written uncompressed into the same kind of store; counters give the
// on-disk bytes per picture and the cost in memcpy times of the record. Also Base64 encode and
// decode beside a memcpy of the canvas, and opening a store of 31 pictures (bench_startup
// measures start-up).
// BM_SaveHome/vs_zstd_blob is the save as the board makes it now beside the least a durable save
// of the canvas costs; it reports "figure", "reference" and "ratio".
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <string>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/BenchFolder.h"
#include "bench/BlobStoreReference.h"
#include "bench/MemcpyReference.h"
#include "board/PictureEntries.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "pixels/PictureRecord.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

constexpr size_t kRecordCharacters = samples::kSheetBytes / 3 * 4;

std::string PictureKey(int index) {
    return "ColoringList" + std::to_string(index);
}

// A distinct saved picture per index, a minute or two of colouring each.
std::string Record(int index) {
    return EncodeBase64(
        samples::Painted(uint32_t(index) + 1, 2 + index % 5, 4 + index % 9, index % 2).pixels);
}

using bench::BenchFolder;

std::unique_ptr<PreferenceCache> OpenStore(const BenchFolder& folder, Compressor& compressor,
                                           SqlitePreferenceFile::Compression compression) {
    return std::make_unique<PreferenceCache>(
        std::make_unique<SqlitePreferenceFile>(folder.Path(), compressor, nullptr, compression));
}

// Arguments: other pictures stored, and 1 to compress as the app does or 0 for the reference.
void BM_SavePicture(benchmark::State& state) {
    const int others = int(state.range(0));
    const auto compression = state.range(1) != 0 ? SqlitePreferenceFile::Compression::AboveThreshold
                                                 : SqlitePreferenceFile::Compression::Never;
    ZstdCompressor zstd;
    BenchFolder folder;
    auto store = OpenStore(folder, zstd, compression);
    for (int i = 1; i <= others; ++i) {
        store->SetString(PictureKey(i), Record(i));
    }
    store->Flush();
    // Two versions of the saved picture, alternated, so every save really changes the entry.
    const std::string versions[2] = {Record(100), Record(101)};
    int turn = 0;
    bench::BesideMemcpy timing(kRecordCharacters);
    for (auto _ : state) {
        bool flushed = false;
        timing.Time([&] {
            store->SetString(PictureKey(0), versions[turn]);
            flushed = store->Flush();
        });
        turn ^= 1;
        if (!flushed) {
            state.SkipWithError("flush failed");
        }
    }
    store.reset(); // the last close folds the write-ahead log into the database file
    state.SetLabel(
        std::string(compression == SqlitePreferenceFile::Compression::Never ? "uncompressed" : "zstd") +
        ", " + std::to_string(others) + " other pictures");
    state.counters["disk_bytes_per_picture"] = double(folder.DatabaseBytes()) / (others + 1);
    timing.Report(state);
}
BENCHMARK(BM_SavePicture)->ArgsProduct({{1, 30}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime();

// A save as the home button makes it (the record and its thumbnail set, then one flush) into the
// app's store holding 30 other pictures, beside the reference: the raw canvas zstd-compressed as
// one blob in one transaction of the same durability, holding as many. Every iteration makes one
// of each, alternately first, so both meet the same disk; "figure" and "reference" are their mean
// times in microseconds.
void BM_SaveHome(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kOthers = 30;
    ZstdCompressor zstd;
    BenchFolder folder("-app");
    BenchFolder referenceFolder("-reference");
    auto store = OpenStore(folder, zstd, SqlitePreferenceFile::Compression::AboveThreshold);
    bench::BlobStoreReference reference(referenceFolder.Path());
    const samples::Sheet versions[2] = {samples::Painted(100, 2, 4, 0), samples::Painted(101, 3, 5, 1)};
    for (int i = 1; i <= kOthers; ++i) {
        const samples::Sheet other = samples::Painted(uint32_t(i) + 1, 2 + i % 5, 4 + i % 9, i % 2);
        SetPictureEntries(*store, PictureKey(i), {other.pixels, other.width, other.height});
        reference.Save(PictureKey(i), other.pixels);
    }
    store->Flush();
    Clock::duration ours{};
    Clock::duration theirs{};
    int turn = 0;
    for (auto _ : state) {
        const samples::Sheet& canvas = versions[turn % 2];
        const auto saveOurs = [&] {
            const auto start = Clock::now();
            SetPictureEntries(*store, PictureKey(0), {canvas.pixels, canvas.width, canvas.height});
            const bool flushed = store->Flush();
            ours += Clock::now() - start;
            return flushed;
        };
        const auto saveReference = [&] {
            const auto start = Clock::now();
            const bool saved = reference.Save(PictureKey(0), canvas.pixels);
            theirs += Clock::now() - start;
            return saved;
        };
        const bool saved = turn / 2 % 2 == 0 ? saveOurs() && saveReference() : saveReference() && saveOurs();
        if (!saved) {
            state.SkipWithError("a save failed");
            break;
        }
        ++turn;
    }
    const auto micros = [&](Clock::duration spent) {
        return std::chrono::duration<double, std::micro>(spent).count() / std::max(turn, 1);
    };
    state.counters["figure"] = micros(ours);
    state.counters["reference"] = micros(theirs);
    state.counters["ratio"] = micros(ours) / std::max(micros(theirs), 1e-9);
    state.SetLabel("30 other pictures; reference: zstd of the raw canvas as a blob");
}
BENCHMARK(BM_SaveHome)->Name("BM_SaveHome/vs_zstd_blob")->Unit(benchmark::kMillisecond)->UseRealTime();

// Opening a store of 31 pictures (their keys; a value is read when asked) and asking for one key.
void BM_OpenStore(benchmark::State& state) {
    const auto compression = state.range(0) != 0 ? SqlitePreferenceFile::Compression::AboveThreshold
                                                 : SqlitePreferenceFile::Compression::Never;
    ZstdCompressor zstd;
    BenchFolder folder;
    {
        auto store = OpenStore(folder, zstd, compression);
        for (int i = 0; i <= 30; ++i) {
            store->SetString(PictureKey(i), Record(i));
        }
        store->Flush();
    }
    bench::BesideMemcpy timing(31 * kRecordCharacters);
    for (auto _ : state) {
        timing.Time(
            [&] { benchmark::DoNotOptimize(OpenStore(folder, zstd, compression)->HasKey(PictureKey(30))); });
    }
    state.SetLabel(compression == SqlitePreferenceFile::Compression::Never ? "uncompressed" : "zstd");
    timing.Report(state);
}
BENCHMARK(BM_OpenStore)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The thumbnail a save makes, beside a memcpy of the canvas.
void BM_ReduceToThumbnail(benchmark::State& state) {
    const samples::Sheet sheet = samples::BusyPicture();
    std::vector<uint8_t> thumbnail(size_t(ThumbnailSide(sheet.width)) * size_t(ThumbnailSide(sheet.height)) *
                                   4);
    bench::BesideMemcpy timing(sheet.pixels.size());
    for (auto _ : state) {
        timing.Time([&] { ReduceToThumbnail({sheet.pixels, sheet.width, sheet.height}, thumbnail); });
        benchmark::ClobberMemory();
    }
    timing.Report(state);
}
BENCHMARK(BM_ReduceToThumbnail)->Unit(benchmark::kMicrosecond);

void BM_Base64Encode(benchmark::State& state) {
    const std::vector<uint8_t> canvas = samples::BusyPicture().pixels;
    bench::BesideMemcpy timing(canvas.size());
    for (auto _ : state) {
        timing.Time([&] { benchmark::DoNotOptimize(EncodeBase64(canvas)); });
    }
    timing.Report(state);
}
BENCHMARK(BM_Base64Encode)->Unit(benchmark::kMicrosecond);

void BM_Base64Decode(benchmark::State& state) {
    const std::string text = EncodeBase64(samples::BusyPicture().pixels);
    std::vector<uint8_t> canvas(samples::kSheetBytes);
    bench::BesideMemcpy timing(canvas.size());
    for (auto _ : state) {
        bool decoded = false;
        timing.Time([&] { decoded = DecodeBase64Into(text, canvas); });
        if (!decoded) {
            state.SkipWithError("decode failed");
        }
        benchmark::ClobberMemory();
    }
    timing.Report(state);
}
BENCHMARK(BM_Base64Decode)->Unit(benchmark::kMicrosecond);

BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyCanvas")->Arg(int64_t(samples::kSheetBytes));

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
