// Start-up of the preference store: opening a store of 0, 24 or 200 saved pictures as the app does
// (the keys and their kinds, no value), beside the reference of reading every value at open,
// which is what the store did before values were read when asked; and the declared-size bomb, 140
// KB of rows that each claim a gibibyte in their size column and their zstd frame.
//
// Each open runs in a child forked for it, so its peak memory is its own: "peak_MB" is the child's
// largest resident set, "idle_MB" that of a child forked from the same state that opens nothing,
// and "growth_MB" the difference, what opening the store cost. "x_memcpy" is the open's time in
// memcpy times of the database file's bytes.
#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/MemcpyReference.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "tests/support/RawStoreFile.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

namespace fs = std::filesystem;

constexpr int kDistinctPictures = 24;

std::string PictureKey(int index) {
    return "ColoringList" + std::to_string(index);
}

// A store folder beside the build, made once per content and removed at exit.
class StoreFolder {
public:
    explicit StoreFolder(const std::string& name)
        : path_(fs::current_path() / ("bench-startup-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~StoreFolder() { fs::remove_all(path_); }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;
    StoreFolder(StoreFolder&&) = delete;
    StoreFolder& operator=(StoreFolder&&) = delete;
    std::string Path() const { return path_.string(); }
    size_t DatabaseBytes() const { return size_t(fs::file_size(path_ / SqlitePreferenceFile::kFileName)); }

private:
    fs::path path_;
};

// `pictures` saved pictures, a minute or two of colouring each (24 distinct ones, repeated), and
// the settings the app keeps beside them.
const StoreFolder& StoreOf(int pictures) {
    static std::map<int, std::unique_ptr<StoreFolder>> folders;
    auto& folder = folders[pictures];
    if (folder == nullptr) {
        folder = std::make_unique<StoreFolder>(std::to_string(pictures));
        ZstdCompressor zstd;
        PreferenceCache store(std::make_unique<SqlitePreferenceFile>(folder->Path(), zstd, nullptr));
        for (int i = 0; i < std::min(pictures, kDistinctPictures); ++i) {
            const std::string record =
                EncodeBase64(samples::Painted(uint32_t(i) + 1, 2 + i % 5, 4 + i % 9, i % 2).pixels);
            for (int copy = i; copy < pictures; copy += kDistinctPictures) {
                store.SetString(PictureKey(copy), record);
            }
        }
        store.SetInt("Theme", 1);
        store.SetInt("MusicSetting", 1);
        store.Flush();
    }
    return *folder;
}

const StoreFolder& Bomb() {
    static const std::unique_ptr<StoreFolder> folder = [] {
        auto made = std::make_unique<StoreFolder>("bomb");
        constexpr int64_t kGibibyte = int64_t{1} << 30;
        std::vector<testing::RawRow> rows;
        rows.reserve(4);
        for (int tile = 0; tile < 4; ++tile) {
            rows.push_back({PictureKey(tile), 1, testing::RepeatedByteFrame(kGibibyte, 'A'), 1, kGibibyte});
        }
        testing::RawStoreFile::WriteStore((fs::path(made->Path()) / SqlitePreferenceFile::kFileName).string(),
                                          rows);
        return made;
    }();
    return *folder;
}

enum class Reads { AsTheAppDoes, EveryValue };

struct ChildRun {
    double seconds = 0.0;
    double peakMegabytes = 0.0;
};

// Forks a child that runs `body` and reports how long it took; the peak is the child's own.
template <typename Body> ChildRun InChild(Body&& body) {
    int report[2];
    if (::pipe(report) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(report[0]);
        const auto start = std::chrono::steady_clock::now();
        body();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        [[maybe_unused]] const ssize_t written = ::write(report[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(report[1]);
    ChildRun run;
    [[maybe_unused]] const ssize_t read = ::read(report[0], &run.seconds, sizeof run.seconds);
    ::close(report[0]);
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    run.peakMegabytes = double(usage.ru_maxrss) / 1024.0;
    return run;
}

void OpenStore(const std::string& folder, Reads reads, int pictures) {
    ZstdCompressor zstd;
    PreferenceCache store(std::make_unique<SqlitePreferenceFile>(folder, zstd, nullptr));
    benchmark::DoNotOptimize(store.GetInt("MusicSetting"));
    for (int i = 0; reads == Reads::EveryValue && i < pictures; ++i) {
        benchmark::DoNotOptimize(store.GetString(PictureKey(i)).size());
    }
}

void Measure(benchmark::State& state, const StoreFolder& folder, Reads reads, int pictures) {
    const ChildRun idle = InChild([] {});
    double peak = 0.0;
    double seconds = 0.0;
    for (auto _ : state) {
        const ChildRun run = InChild([&] { OpenStore(folder.Path(), reads, pictures); });
        state.SetIterationTime(run.seconds);
        peak = std::max(peak, run.peakMegabytes);
        seconds += run.seconds;
    }
    state.counters["peak_MB"] = peak;
    state.counters["idle_MB"] = idle.peakMegabytes;
    state.counters["growth_MB"] = peak - idle.peakMegabytes;
    state.counters["x_memcpy"] =
        seconds / double(state.iterations()) / bench::MemcpySeconds(folder.DatabaseBytes());
    state.counters["file_MB"] = double(folder.DatabaseBytes()) / (1024.0 * 1024.0);
}

// Arguments: saved pictures, and 0 to open as the app does or 1 for the reference.
void BM_Startup(benchmark::State& state) {
    const int pictures = int(state.range(0));
    const Reads reads = state.range(1) != 0 ? Reads::EveryValue : Reads::AsTheAppDoes;
    Measure(state, StoreOf(pictures), reads, pictures);
    state.SetLabel(std::to_string(pictures) + " pictures, " +
                   (reads == Reads::EveryValue ? "every value read (reference)" : "values read when asked"));
}
BENCHMARK(BM_Startup)
    ->ArgsProduct({{0, 24, 200}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

// The declared-size bomb, opened as the app does and asked for each of its pictures.
void BM_StartupDeclaredSizeBomb(benchmark::State& state) {
    Measure(state, Bomb(), Reads::EveryValue, 4);
    state.SetLabel("4 rows claiming 1 GiB each");
}
BENCHMARK(BM_StartupDeclaredSizeBomb)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
} // namespace quillory

BENCHMARK_MAIN();
