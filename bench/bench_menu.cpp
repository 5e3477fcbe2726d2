// The main menu as a child meets it: the scene built and its first frame drawn (offscreen, SDL's
// software renderer), with no stored pictures, with 24 (every colouring page and painting sheet)
// on the first visit of a run, and on the way back from the board with 24 stored (the open
// picture decoded again, the other 23 from the thumbnail caches). Each figure sits beside a
// memcpy of one thumbnail's bytes (2,359,296) measured in this run ("x_memcpy"); "frames_60hz" is
// the time in 60 Hz frames (16.7 ms each), the budget a child notices: two for the menu with 24
// pictures, one for a return. Pictures come from memory ("memory") or from the PNG files as the
// app loads them ("png"), which adds the pages' and icons' decoding to every menu visit.
//
// Thumbnails are decoded as background work, a few read ahead at a time, so the first frame is
// only the main thread's share. The stored pictures are as a run leaves them (each record with the
// thumbnail a menu visit made of it), or Base64 records of earlier versions where a label says so.
// BM_MenuFirstFrame/vs_empty pairs the first frame with 24 pictures and with none in every
// iteration; BM_MenuPeakMemory measures a visit's peak memory in a process of its own over real
// SQLite stores; both report "figure", "reference" and "ratio". BM_MenuUntilThumbnailsShown follows the visit
// on, frames paced at 60 Hz as a window's are, until every stored picture shows: how many frames that takes,
// and the main thread's work in them (reading records, making textures, drawing what arrived).
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "backend/sdl/OffscreenDrawer.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/ZstdCompressor.h"
#include "bench/BenchFolder.h"
#include "bench/MemcpyReference.h"
#include "board/ColoringBookManager.h"
#include "board/PictureEntries.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "pixels/PictureRecord.h"
#include "scenes/Content.h"
#include "scenes/MainScene.h"
#include "tests/browser/ScrollListManagerProbe.h"
#include "tests/support/MemoryBacking.h"
#include "tests/support/RecordingAudio.h"

namespace quillory {
namespace {

constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr size_t kThumbnailBytes = size_t{1024} * 576 * 4;
constexpr double kFrame60Hz = 1.0 / 60.0;
constexpr int kColouringPages = static_cast<int>(content::kPages.size());

enum class Pictures { Memory, Png };
enum class Visit { FirstOfTheRun, ReturnFromBoard };

// Every picture once, kept: what an asset cache in front of the PNG loader would hand out.
class MemoryAssets : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        auto& texture = textures_[std::string(path)];
        if (texture == nullptr) {
            texture = std::make_shared<Texture>(path.starts_with("pages/") ? 1024 : 128,
                                                path.starts_with("pages/") ? 576 : 128);
            texture->Commit();
        }
        return texture;
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view) override { return nullptr; }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

// How the stored pictures were written: as the board writes them now, with the thumbnail an
// earlier menu visit made of each stored beside it, or as earlier versions did (Base64 text alone).
enum class Records { Current, EarlierBase64 };

// A painted canvas: a white sheet with a coloured band, different for every picture.
std::vector<uint8_t> Canvas(int seed) {
    std::vector<uint8_t> canvas(kThumbnailBytes, 255);
    for (size_t i = 0; i < canvas.size(); i += 4) {
        if ((i / 4 / 1024) % 97 < 40) {
            canvas[i] = static_cast<uint8_t>(seed * 37);
            canvas[i + 1] = static_cast<uint8_t>(seed * 11 + 60);
        }
    }
    return canvas;
}

std::string PictureKeyOf(int i) {
    const bool colouring = i < kColouringPages;
    const std::string_view prefix = colouring ? kColoringListKey : kPaintingListKey;
    return std::string(prefix) + std::to_string(colouring ? i : i - kColouringPages);
}

// The first `count` pictures of both lists, stored as `records` says.
void StorePictures(PreferenceStore& store, int count, Records records) {
    for (int i = 0; i < count; ++i) {
        const std::vector<uint8_t> canvas = Canvas(i);
        if (records == Records::Current) {
            const std::string key = PictureKeyOf(i);
            SetPictureEntries(store, key, {canvas, 1024, 576});
            std::vector<uint8_t> thumbnail(kThumbnailBytes / 16);
            ReduceToThumbnail({canvas, 1024, 576}, thumbnail);
            store.SetString(ThumbnailKeyOf(key),
                            EncodeThumbnailRecord(thumbnail, store.GetInt(SavesKeyOf(key))));
        } else {
            store.SetString(PictureKeyOf(i), EncodeBase64(canvas));
        }
    }
    store.Flush();
}

std::string AssetFolder() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "assets").string();
}

// The menu scene in an engine of its own, with `stored` pictures in the preference store.
class MenuSession {
public:
    static constexpr std::string_view kElsewhere = "Elsewhere";

    // The store is written before the session's own cache opens it, so that cache, as the app's
    // at start, knows the keys and no value.
    MenuSession(int stored, Pictures pictures, Records records = Records::Current)
        : preferences_(std::make_unique<testing::MemoryBacking>(Filled(stored, records))),
          pngAssets_(AssetFolder(), nullptr), drawer_(kScreenWidth, kScreenHeight) {
        Wire(pictures);
    }
    // Over a store of the caller's, as the app opens its own.
    MenuSession(std::unique_ptr<PreferenceBacking> backing, Pictures pictures)
        : preferences_(std::move(backing)), pngAssets_(AssetFolder(), nullptr),
          drawer_(kScreenWidth, kScreenHeight) {
        Wire(pictures);
    }

    bool Ready() const { return drawer_.Ready(); }
    // The scene built, its carousels set up, and its first frame drawn.
    void OpenMenu() {
        engine_.LoadSceneNow(kMainSceneName);
        engine_.RunFrame({}, kFrame60Hz, drawer_);
    }
    // Another scene with a frame of its own, so the menu's next frame is drawn afresh (the drawer
    // skips a frame equal to the last one) and the menu's teardown is not timed.
    void Leave() {
        engine_.LoadSceneNow(kElsewhere);
        engine_.RunFrame({}, kFrame60Hz, drawer_);
        DrainBackgroundWork();
    }
    // Runs one more menu frame (set-up included in the first).
    void NextFrame() { engine_.RunFrame({}, kFrame60Hz, drawer_); }
    // Tiles of both carousels that show a thumbnail.
    int ThumbnailsShown() const {
        int shown = 0;
        engine_.GetServices().scenes->ForEachObject([&shown](SceneObject& object) {
            if (object.Get<ScrollListManager>() == nullptr) {
                return;
            }
            for (int i = 0; i < object.ChildCount(); ++i) {
                const UiImage* image = object.Child(i).Get<UiImage>();
                shown += image != nullptr && image->sprite != nullptr ? 1 : 0;
            }
        });
        return shown;
    }

private:
    void Wire(Pictures pictures) {
        engine_.SetPreferences(&preferences_);
        engine_.SetAudio(&audio_);
        engine_.SetAssets(pictures == Pictures::Png ? static_cast<AssetLoader*>(&pngAssets_)
                                                    : &memoryAssets_);
        engine_.RegisterScene(std::string(kMainSceneName), BuildMainScene);
        engine_.RegisterScene(std::string(kElsewhere), [](SceneControl&, const Services&) {});
    }

    testing::StoredPreferences& Filled(int count, Records records) {
        PreferenceCache writer(std::make_unique<testing::MemoryBacking>(stored_));
        StorePictures(writer, count, records);
        return stored_;
    }

    // Frames until every decode still under way has been delivered (to the caches), so that none
    // lands in a timed frame: completions come in posting order, so a marker posted last tells.
    void DrainBackgroundWork() {
        bool drained = false;
        engine_.GetServices().work->Post([] {}, [&drained] { drained = true; });
        while (!drained) {
            engine_.RunFrame({}, kFrame60Hz, drawer_);
        }
    }

    testing::StoredPreferences stored_;
    PreferenceCache preferences_;
    testing::RecordingAudio audio_;
    MemoryAssets memoryAssets_;
    SdlAssetLoader pngAssets_;
    OffscreenDrawer drawer_;
    Engine engine_{EngineConfig{kScreenWidth, kScreenHeight, 1}};
};

// The run before the timed visits: a first visit starts with empty caches; a return comes after an
// earlier visit that showed every thumbnail, with picture 3 opened on the board since.
void StartRun(MenuSession& session, Visit visit, int stored) {
    ScrollListManagerProbe::ForgetCaches();
    ColoringBookManager::ID = "0";
    if (visit == Visit::ReturnFromBoard) {
        session.OpenMenu();
        while (session.ThumbnailsShown() < stored) {
            session.NextFrame();
        }
        ColoringBookManager::ID = std::string(kColoringListKey) + "3";
    }
}

// Between timed visits (not timed): another scene, and for a first visit the caches forgotten.
void BetweenVisits(MenuSession& session, Visit visit) {
    session.Leave();
    if (visit == Visit::FirstOfTheRun) {
        ScrollListManagerProbe::ForgetCaches();
    }
}

std::string VisitLabel(int stored, Visit visit, Pictures pictures) {
    return std::to_string(stored) + " stored, " +
           (visit == Visit::FirstOfTheRun ? "first visit" : "return from the board") + ", " +
           (pictures == Pictures::Memory ? "memory" : "png");
}

// Args: stored pictures, visit (0 first of the run, 1 return from the board), pictures (0 memory,
// 1 png), and optionally records (0 as the board writes them now, 1 Base64 of earlier versions).
void BM_OpenMenu(benchmark::State& state) {
    const int stored = int(state.range(0));
    const Visit visit = state.range(1) == 0 ? Visit::FirstOfTheRun : Visit::ReturnFromBoard;
    const Pictures pictures = state.range(2) == 0 ? Pictures::Memory : Pictures::Png;
    const Records records = state.range(3) == 0 ? Records::Current : Records::EarlierBase64;
    MenuSession session(stored, pictures, records);
    if (!session.Ready()) {
        state.SkipWithError("no offscreen drawer");
        return;
    }
    StartRun(session, visit, stored);
    bench::BesideMemcpy timing(kThumbnailBytes);
    for (auto _ : state) {
        state.PauseTiming();
        BetweenVisits(session, visit);
        state.ResumeTiming();
        timing.Time([&] { session.OpenMenu(); });
    }
    state.SetLabel(VisitLabel(stored, visit, pictures) +
                   (records == Records::EarlierBase64 ? ", Base64 records" : ""));
    timing.Report(state);
    const double seconds = state.counters["x_memcpy"] * state.counters["memcpy_us"] * 1e-6;
    state.counters["frames_60hz"] = seconds / kFrame60Hz;
}
BENCHMARK(BM_OpenMenu)
    ->Args({0, 0, 0, 0})
    ->Args({24, 0, 0, 0})
    ->Args({24, 1, 0, 0})
    ->Args({0, 0, 1, 0})
    ->Args({24, 0, 1, 0})
    ->Args({24, 1, 1, 0})
    ->Args({24, 0, 0, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first frame of a first visit with 24 stored pictures beside the same frame with none, two
// sessions timed in every iteration, alternately first; "figure" and "reference" in microseconds.
void BM_MenuFirstFrame(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    constexpr int kStored = 24;
    MenuSession full(kStored, Pictures::Memory);
    MenuSession empty(0, Pictures::Memory);
    if (!full.Ready() || !empty.Ready()) {
        state.SkipWithError("no offscreen drawer");
        return;
    }
    Clock::duration withPictures{};
    Clock::duration without{};
    int64_t visits = 0;
    const auto visit = [](MenuSession& session, Clock::duration& spent) {
        BetweenVisits(session, Visit::FirstOfTheRun);
        const auto start = Clock::now();
        session.OpenMenu();
        spent += Clock::now() - start;
    };
    StartRun(full, Visit::FirstOfTheRun, kStored);
    for (auto _ : state) {
        if (visits % 2 == 0) {
            visit(full, withPictures);
            visit(empty, without);
        } else {
            visit(empty, without);
            visit(full, withPictures);
        }
        ++visits;
    }
    const auto micros = [visits](Clock::duration spent) {
        return std::chrono::duration<double, std::micro>(spent).count() /
               double(std::max<int64_t>(visits, 1));
    };
    state.counters["figure"] = micros(withPictures);
    state.counters["reference"] = micros(without);
    state.counters["ratio"] = micros(withPictures) / std::max(micros(without), 1e-9);
    state.SetLabel("24 stored beside none, first visit, memory");
}
BENCHMARK(BM_MenuFirstFrame)
    ->Name("BM_MenuFirstFrame/vs_empty")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The open picture's thumbnail in the colouring list's cache, if any.
std::shared_ptr<Sprite> OpenPictureThumbnail() {
    const ScrollListManagerProbe::Cache* cache = ScrollListManagerProbe::CarouselCache();
    if (cache == nullptr) {
        return nullptr;
    }
    const auto found = cache->find(ColoringBookManager::ID);
    return found != cache->end() ? found->second : nullptr;
}

// Main-thread time of a menu visit, split into its first frame (set-up included) and the frames
// after it until every thumbnail shows.
struct VisitTimes {
    using Seconds = std::chrono::duration<double>;
    Seconds first{};
    Seconds later{};
    Seconds worstLater{};
    int64_t laterFrames = 0;
    int64_t visits = 0;
};

// Args: stored pictures, visit (0 first of the run, 1 return from the board); pictures from memory.
// Opens the menu, then runs frames at a 60 Hz pace (sleeping out the rest of each frame, as a
// window waits for the display) until every stored picture shows the thumbnail decoded for this
// visit. Counters, the main thread's work in memcpy times of one thumbnail: "first_x_memcpy" the
// first frame, "later_x_memcpy" all frames after it, "worst_later_x_memcpy" the costliest of them;
// "frames_until_shown" counts the frames after the first.
void BM_MenuUntilThumbnailsShown(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int stored = int(state.range(0));
    const Visit visit = state.range(1) == 0 ? Visit::FirstOfTheRun : Visit::ReturnFromBoard;
    MenuSession session(stored, Pictures::Memory);
    if (!session.Ready()) {
        state.SkipWithError("no offscreen drawer");
        return;
    }
    StartRun(session, visit, stored);
    const auto period = std::chrono::duration_cast<Clock::duration>(VisitTimes::Seconds(kFrame60Hz));
    VisitTimes times;
    for (auto _ : state) {
        state.PauseTiming();
        BetweenVisits(session, visit);
        const std::shared_ptr<Sprite> before = OpenPictureThumbnail(); // a return re-decodes it
        state.ResumeTiming();
        auto start = Clock::now();
        session.OpenMenu();
        times.first += Clock::now() - start;
        while (session.ThumbnailsShown() < stored ||
               (before != nullptr && OpenPictureThumbnail() == before)) {
            std::this_thread::sleep_until(start + period);
            start = Clock::now();
            session.NextFrame();
            const VisitTimes::Seconds spent = Clock::now() - start;
            times.later += spent;
            times.worstLater = std::max(times.worstLater, spent);
            ++times.laterFrames;
        }
        ++times.visits;
    }
    state.SetLabel(VisitLabel(stored, visit, Pictures::Memory));
    const double reference = bench::MemcpySeconds(kThumbnailBytes);
    const double visits = double(std::max<int64_t>(times.visits, 1));
    state.counters["first_x_memcpy"] = times.first.count() / visits / reference;
    state.counters["first_frames_60hz"] = times.first.count() / visits / kFrame60Hz;
    state.counters["later_x_memcpy"] = times.later.count() / visits / reference;
    state.counters["worst_later_x_memcpy"] = times.worstLater.count() / reference;
    state.counters["frames_until_shown"] = double(times.laterFrames) / visits;
    state.counters["memcpy_us"] = reference * 1e6;
}
BENCHMARK(BM_MenuUntilThumbnailsShown)
    ->Args({24, 0})
    ->Args({24, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One thumbnail's decode alone: Base64 straight into the texture's bytes.
void BM_DecodeThumbnail(benchmark::State& state) {
    const std::string record = EncodeBase64(Canvas(5));
    Texture texture(1024, 576);
    bench::BesideMemcpy timing(kThumbnailBytes);
    for (auto _ : state) {
        timing.Time([&] { benchmark::DoNotOptimize(DecodeBase64Into(record, texture.Bytes())); });
    }
    timing.Report(state);
}
BENCHMARK(BM_DecodeThumbnail)->Unit(benchmark::kMillisecond);

BENCHMARK(bench::MemcpyBenchmark)->Name("BM_MemcpyThumbnail")->Arg(int64_t(kThumbnailBytes));

// Peak memory of a menu visit, measured in a process of its own (a peak only grows): the program
// runs itself with kPeakChild, a store folder, a picture count and a file; the child opens the
// store as the app does, shows the menu until every stored picture's thumbnail is in, and writes
// its own peak (VmHWM, which starts afresh with the program, unlike the peak the parent's
// resource usage would tell) into the file.
constexpr std::string_view kPeakChild = "--menu-peak-child";
constexpr int kFramesAtLeast = 30;

// This process's peak resident memory in KiB, 0 when unknown.
long PeakKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return 0;
}

int RunPeakChild(const std::string& folder, int stored, const std::string& output) {
    ZstdCompressor zstd;
    MenuSession session(std::make_unique<SqlitePreferenceFile>(folder, zstd, nullptr), Pictures::Memory);
    if (!session.Ready()) {
        return 1;
    }
    StartRun(session, Visit::FirstOfTheRun, stored);
    session.OpenMenu();
    for (int frame = 0; frame < kFramesAtLeast || session.ThumbnailsShown() < stored; ++frame) {
        session.NextFrame();
    }
    std::ofstream(output) << PeakKib() << "\n";
    return 0;
}

// The child's peak resident memory in MiB; negative when it failed.
double PeakOfChild(const std::string& folder, int stored) {
    std::string self = "/proc/self/exe";
    std::string flag(kPeakChild);
    std::string where = folder;
    std::string pictures = std::to_string(stored);
    std::string output = folder + "-peak.txt";
    char* argv[] = {self.data(), flag.data(), where.data(), pictures.data(), output.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ) != 0) {
        return -1.0;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1.0;
    }
    long kib = 0;
    std::ifstream(output) >> kib;
    std::filesystem::remove(output);
    return kib > 0 ? double(kib) / 1024.0 : -1.0;
}

// Figure: the peak of a first menu visit with 24 pictures stored as the board writes them; the
// reference: the peak with none, plus 1 MiB a picture. The stores are real SQLite files.
void BM_MenuPeakMemory(benchmark::State& state) {
    constexpr int kStored = 24;
    ZstdCompressor zstd;
    bench::BenchFolder emptyFolder("-empty");
    bench::BenchFolder fullFolder("-full");
    for (const auto* folder : {&emptyFolder, &fullFolder}) {
        PreferenceCache store(std::make_unique<SqlitePreferenceFile>(folder->Path(), zstd, nullptr));
        StorePictures(store, folder == &fullFolder ? kStored : 0, Records::Current);
    }
    double full = 0.0;
    double empty = 0.0;
    for (auto _ : state) {
        full = PeakOfChild(fullFolder.Path(), kStored);
        empty = PeakOfChild(emptyFolder.Path(), 0);
        if (full < 0.0 || empty < 0.0) {
            state.SkipWithError("the measuring child failed");
            return;
        }
    }
    state.counters["figure"] = full;
    state.counters["reference"] = empty + kStored;
    state.counters["ratio"] = full / (empty + kStored);
    state.counters["empty_mib"] = empty;
    state.SetLabel("MiB; reference: the empty store's peak + 1 MiB a picture");
}
BENCHMARK(BM_MenuPeakMemory)
    ->Name("BM_MenuPeakMemory/vs_empty_plus_1mib")
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quillory

int main(int argc, char** argv) {
    if (argc == 5 && argv[1] == quillory::kPeakChild) {
        return quillory::RunPeakChild(argv[2], static_cast<int>(std::strtol(argv[3], nullptr, 10)), argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
