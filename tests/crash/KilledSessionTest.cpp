// The real program painting and saving, killed with SIGKILL at random moments. Each run opens one
// of a lane's pictures, paints that picture's next version with one stroke, dumps the canvas, waits
// past the autosave and presses Home; a kill may land anywhere, most often inside the saves at the
// end. After every run the store must pass SQLite's integrity check and hold each picture as a
// complete version: the painted one as it was before the run or as the run painted it, never a mix
// and never damaged; the others exactly as they were. A run that ends by itself must have stored its
// version. The seed (QUILLORY_CRASH_SEED, default 1) and the kills per lane (QUILLORY_CRASH_KILLS,
// default 30) come from the environment; each lane is its own test, so the lanes run side by side.
#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sqlite3.h>
#include <sstream>
#include <string>
#include <vector>

#include "backend/services/PngFiles.h"
#include "backend/services/SqlitePreferenceFile.h"
#include "backend/services/StorePlace.h"
#include "backend/services/ZstdCompressor.h"
#include "pixels/PictureRecord.h"
#include "tests/e2e/QuilloryProcess.h"

namespace quillory::e2e {
namespace {

namespace fs = std::filesystem;
using testing::CaseName;
using testing::RecordingLog;
using testing::TempFolder;

constexpr int kPictures = 3;                            // per lane
constexpr size_t kCanvasBytes = size_t{1024} * 576 * 4; // the blank sheet's canvas
constexpr const char* kSize = "320x180";                // a small screen: frames cost little
constexpr const char* kDump = "painted.png";

int FromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') {
        return fallback;
    }
    // A value that is not a whole number is a mistake in the run's setup: the default is used.
    const std::string_view digits(text);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return error == std::errc{} && end == digits.data() + digits.size() ? value : fallback;
}

std::string KeyOf(int lane, int picture) {
    return "CrashLane" + std::to_string(lane) + "Picture" + std::to_string(picture);
}

// How a run ends: by itself after Home, cut short before Home (to time the saves), or kept going
// after Home so that it is still there when its kill comes.
enum class Ending { AfterHome, BeforeHome, KeptGoing };

// Where the board shows its canvas on the run's screen, in window pixels.
struct CanvasPlace {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// Version `version` of a picture: one stroke of a colour and at a height of its own on top of the
// previous version, so each version differs from the one before it. The strokes lie inside the
// canvas as the layout places it on the 320 x 180 screen, over the 1024 x 576 sheet. The canvas is
// dumped on the frame after the stroke, before any save can take it; `wait 150` lets the
// autosave, 2 s of game time after the stroke, happen before Home.
std::string PaintScript(const std::string& key, int version, Ending ending, const CanvasPlace& canvas) {
    // Palette colours that show on the white sheet: a white stroke would leave the picture as it
    // was, and every later run would paint that same version again.
    constexpr int kColours[] = {0, 1, 3, 5}; // red, orange, yellow, green
    const auto at = [](double from, double size, double share) {
        return std::to_string(from + size * share);
    };
    const double across = 0.1 + 0.3 * double(version * 17 % 60) / 60.0; // the stroke's left end
    const double down = 0.1 + 0.75 * double(version * 11 % 130) / 130.0;
    std::string script = "open-board " + key + " -1\nwait 1\nclick ColorButton" +
                         std::to_string(kColours[version % 4]) + "\ndrag " +
                         at(canvas.x, canvas.width, across) + " " + at(canvas.y, canvas.height, down) + " " +
                         at(canvas.x, canvas.width, across + 0.5) + " " +
                         at(canvas.y, canvas.height, down + 0.05) + " 8\ncanvas " + kDump + "\nwait 150\n";
    if (ending != Ending::BeforeHome) {
        script += "click HomeButton\nwait 2\n";
    }
    if (ending == Ending::KeptGoing) {
        script += "wait 100000\n"; // menu frames cost little: seconds of them
    }
    return script;
}

double Median(std::vector<double> seconds) {
    std::nth_element(seconds.begin(), seconds.begin() + ptrdiff_t(seconds.size() / 2), seconds.end());
    return seconds[seconds.size() / 2];
}

using Canvas = std::vector<uint8_t>;
using Stored = std::optional<Canvas>; // nothing: the picture was never stored

// What the store holds, read from a copy of its files as the kill left them (so the next run meets
// them untouched), through the app's own store. Failures are reported through gtest.
struct StoreContents {
    std::vector<Stored> pictures;
    bool readable = false;
};

void CopyStore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const std::string& suffix : kWholeStore) {
        const fs::path file = from / (std::string(SqlitePreferenceFile::kFileName) + suffix);
        if (fs::exists(file)) {
            fs::copy_file(file, to / file.filename());
        }
    }
}

std::string IntegrityCheck(const fs::path& store) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* check = nullptr;
        verdict = "cannot run the check";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
            verdict.clear();
            while (sqlite3_step(check) == SQLITE_ROW) {
                verdict += reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
            }
        }
        sqlite3_finalize(check);
    }
    sqlite3_close_v2(db);
    return verdict;
}

StoreContents ReadStore(const fs::path& data, const fs::path& scratch, int lane) {
    StoreContents contents;
    CopyStore(data, scratch);
    const fs::path file = scratch / SqlitePreferenceFile::kFileName;
    if (fs::exists(file)) {
        EXPECT_EQ(IntegrityCheck(file), "ok");
    }
    ZstdCompressor zstd;
    RecordingLog log;
    SqlitePreferenceFile store(scratch.string(), zstd, &log);
    const PreferenceIndex index = store.Open();
    EXPECT_EQ(index.access, StorageAccess::Writable);
    for (int picture = 0; picture < kPictures; ++picture) {
        const std::string key = KeyOf(lane, picture);
        const bool listed = std::any_of(index.keys.begin(), index.keys.end(),
                                        [&](const StoredKey& stored) { return stored.key == key; });
        if (!listed) {
            contents.pictures.emplace_back();
            continue;
        }
        const std::optional<PreferenceValue> value = store.Read(key);
        Canvas canvas(kCanvasBytes);
        const bool decoded = value && std::holds_alternative<std::string>(*value) &&
                             DecodePictureRecord(std::get<std::string>(*value), canvas);
        EXPECT_TRUE(decoded) << key << " is stored but is no complete picture";
        contents.pictures.emplace_back(decoded ? Stored(std::move(canvas)) : Stored());
    }
    for (const std::string& line : log.lines) {
        ADD_FAILURE() << "the store said: " << line;
    }
    contents.readable = !::testing::Test::HasFailure();
    return contents;
}

// The canvas the run dumped; nothing when it was killed before the dump was whole.
Stored ReadDump(const fs::path& path) {
    PngPicture picture;
    if (!fs::exists(path) || !ReadPng(path.string(), picture) || picture.rgba.size() != kCanvasBytes) {
        return std::nullopt;
    }
    return std::move(picture.rgba);
}

std::string Describe(const Stored& stored, const Stored& before, const Stored& painted) {
    if (!stored) {
        return "nothing";
    }
    if (stored == before) {
        return "the version before the run";
    }
    return stored == painted ? "the run's version" : "a picture that is neither version";
}

// The program on a script in the folder, its data in the folder's "data", killed after `killAt`
// seconds when given.
ProcessResult RunScript(const TempFolder& folder, const std::string& script, std::optional<double> killAt) {
    std::ofstream(folder / "script.txt") << script;
    const Launch launch{{"--headless", "--size", kSize, "--data-dir", (folder / "data").string(), "--seed",
                         "1", "--script", (folder / "script.txt").string()},
                        {{"QUILLORY_ASSETS", std::nullopt}, {"SDL_AUDIODRIVER", "dummy"}},
                        folder.Path()};
    return RunProgram(launch, Bounds{{}, killAt});
}

// The canvas's place on the screen, from a run that only opens the board and asks for it.
std::optional<CanvasPlace> LocateCanvas(const TempFolder& folder) {
    const ProcessResult result = RunScript(folder, "open-board CrashProbe -1\nwait 1\nlocate canvas\n", {});
    std::istringstream out(result.out);
    std::string line;
    while (std::getline(out, line)) {
        std::istringstream words(line);
        std::string command;
        std::string name;
        CanvasPlace place;
        if (words >> command >> name >> place.x >> place.y >> place.width >> place.height &&
            command == "locate" && name == "canvas") {
            return place;
        }
    }
    ADD_FAILURE() << "no canvas place in the probe's output:\n" << result.out << result.err;
    return std::nullopt;
}

struct Lane {
    std::string name;
    int lane = 0;
};

void PrintTo(const Lane& lane, std::ostream* out) {
    *out << lane.name;
}

class KilledSession : public ::testing::TestWithParam<Lane> {};

TEST_P(KilledSession, EveryPictureIsAWholeVersionAfterEveryKill) {
    const int lane = GetParam().lane;
    const int kills = FromEnvironment("QUILLORY_CRASH_KILLS", 30);
    std::mt19937 random(uint32_t(FromEnvironment("QUILLORY_CRASH_SEED", 1) * 7919 + lane));
    TempFolder folder;
    const fs::path data = folder / "data";
    const fs::path scratch = folder / "check";
    const fs::path dump = folder / kDump;

    const std::optional<CanvasPlace> canvas = LocateCanvas(folder);
    ASSERT_TRUE(canvas);
    fs::remove_all(data); // the probe's board left its own entries

    std::vector<Stored> pictures(kPictures); // what the store holds, as last read
    std::vector<int> versions(kPictures, 1); // the version each picture's next run paints
    // Wall-clock seconds of runs not killed, to Home and to their end: the kills are drawn over a
    // whole run and, three in four, over the saves at its end. Every tenth run is not killed, so
    // the times follow the machine's load.
    std::vector<double> toHome;
    std::vector<double> toEnd;
    int killed = 0;
    int killedBeforeSave = 0; // kills that left the picture as it was
    int killedAfterSave = 0;  // kills that left it at the run's version
    for (int run = 0; killed < kills && run < 2 * kills; ++run) {
        const int picture = run < kPictures ? run : int(random() % kPictures);
        const Ending ending = run == 1        ? Ending::BeforeHome
                              : run % 10 == 0 ? Ending::AfterHome
                                              : Ending::KeptGoing;
        std::optional<double> killAt;
        if (ending == Ending::KeptGoing) {
            const double end = Median(toEnd);
            const double from = random() % 4 == 0 ? 0.0 : std::max(0.0, Median(toHome) - 0.02);
            killAt = std::uniform_real_distribution<double>(from, end + 0.01)(random);
        }
        fs::remove(dump);
        const std::string key = KeyOf(lane, picture);
        const ProcessResult result =
            RunScript(folder, PaintScript(key, versions[size_t(picture)], ending, *canvas), killAt);
        const bool wasKilled = result.timedOut && result.status == -1;
        SCOPED_TRACE("run " + std::to_string(run) + " on " + key + " version " +
                     std::to_string(versions[size_t(picture)]) +
                     (killAt ? ", kill after " + std::to_string(*killAt) + " s" : ", not killed"));
        if (!wasKilled) {
            ASSERT_EQ(result.status, 0) << "stdout:\n" << result.out << "stderr:\n" << result.err;
            ASSERT_NE(ending, Ending::KeptGoing) << "the run ended before its kill";
            (ending == Ending::AfterHome ? toEnd : toHome).push_back(result.seconds);
        }

        const Stored painted = ReadDump(dump);
        const StoreContents now = ReadStore(data, scratch, lane);
        ASSERT_TRUE(now.readable);
        for (int other = 0; other < kPictures; ++other) {
            if (other != picture) {
                ASSERT_EQ(now.pictures[size_t(other)], pictures[size_t(other)])
                    << KeyOf(lane, other) << " changed though the run did not open it";
            }
        }
        const Stored& before = pictures[size_t(picture)];
        const Stored& stored = now.pictures[size_t(picture)];
        if (painted) {
            ASSERT_NE(painted, before) << "the stroke left " << key << " as it was: a kill could not tell";
        }
        const bool kept = stored == before;
        const bool saved = painted && stored == painted;
        ASSERT_TRUE(kept || saved) << key << " holds " << Describe(stored, before, painted)
                                   << (painted ? "" : " and the run was killed before its canvas was dumped");
        if (ending == Ending::AfterHome) {
            ASSERT_TRUE(saved) << "a run that ended by itself left " << key << " holding "
                               << Describe(stored, before, painted);
        }
        if (wasKilled) {
            ++killed;
            ++(saved && !kept ? killedAfterSave : killedBeforeSave);
        }
        if (saved && !kept) {
            ++versions[size_t(picture)];
        }
        pictures[size_t(picture)] = stored;
    }
    std::cout << GetParam().name << ": " << killed << " kills, " << killedBeforeSave
              << " left the picture as it was, " << killedAfterSave << " after its new version was stored\n";
    // Kills only before the saves or only after them would test little.
    EXPECT_GT(killedBeforeSave, 0);
    EXPECT_GT(killedAfterSave, 0);
}

INSTANTIATE_TEST_SUITE_P(Lanes, KilledSession,
                         ::testing::Values(Lane{"Lane0", 0}, Lane{"Lane1", 1}, Lane{"Lane2", 2},
                                           Lane{"Lane3", 3}),
                         CaseName{});

} // namespace
} // namespace quillory::e2e
