// The real program when its store cannot be used as it is: a read-only data folder and a full
// disk keep the saved pictures on the screen, show the StorageWarning sign and end a scripted run
// with status 3 and one line naming the pictures; whatever is in the store's place and is no
// store is moved aside and the pictures go to a fresh one; a file whose rows claim a gibibyte
// each starts quickly in little memory; a fresh data folder is the owner's alone.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <sys/stat.h>

#include "tests/e2e/E2eSession.h"
#include "tests/support/RawStoreFile.h"

namespace quillory::e2e {
namespace {

namespace fs = std::filesystem;
using testing::RawRow;
constexpr const char* kSize = "640x360";
using testing::RawStoreFile;
using testing::RepeatedByteFrame;

// The screen is 640 x 360 over the 1024 x 576 page; the scripts name canvas pixels (@COLUMN,ROW,
// rows from the bottom), aimed where the canvas shows. The cat's head filled orange and saved.
const std::string kPaint = R"(open-board ColoringList0 0
wait 2
click BucketButton
click ColorButton1
tap @424,367
canvas painted.png
click HomeButton
wait 2
)";

// Sprayed over the whole page instead: noise that compresses to about 47 KB, more than the full
// disk below has room for.
const std::string kSprayPaint = R"(open-board ColoringList0 0
wait 2
click SprayButton
drag @20,540 @1004,540 60
drag @20,456 @1004,456 60
drag @20,372 @1004,372 60
drag @20,288 @1004,288 60
drag @20,204 @1004,204 60
drag @20,120 @1004,120 60
drag @20,36 @1004,36 60
canvas painted.png
click HomeButton
wait 2
)";

const std::string kReopen = "open-board ColoringList0 0\nwait 2\n";

// Fills the cat's belly yellow.
const std::string kPaintMore = "click BucketButton\nclick ColorButton3\ntap @432,150\n";
// Goes home, then shows that the sign is up: `click` fails on an object that is not shown.
const std::string kLookForTheSign = "click HomeButton\nwait 2\nclick StorageWarning\n";

const std::string kShowPicture = "open-board ColoringList0 0\nwait 1\ncanvas shown.png\n";

class StoreFailure : public E2eSession {
protected:
    fs::path Data() const { return folder / "data"; }
    fs::path StoreFile() const { return Data() / "preferences.db"; }
    // The script with its canvas pixels turned into window positions at kSize.
    std::string Aimed(const std::string& script) {
        if (!shown_) {
            shown_ = LocateCanvas(kSize);
        }
        return shown_->Aimed(script);
    }

    // The one line that names the pictures not stored.
    static std::string PicturesLine(const ProcessResult& result) {
        std::istringstream lines(result.err);
        std::string found;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("could not be stored") != std::string::npos) {
                found += line;
            }
        }
        return found;
    }

    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(Data())) {
            if (entry.path().filename().string().starts_with("preferences.db.unreadable-")) {
                aside.push_back(entry.path());
            }
        }
        return aside;
    }

    void ExpectExitThreeNamingThePicture(const ProcessResult& result) const {
        EXPECT_EQ(result.status, 3) << Printed(result);
        EXPECT_EQ(PicturesLine(result),
                  "quillory: 1 picture could not be stored in " + StoreFile().string() + ": ColoringList0")
            << Printed(result);
    }
    // A later run finds the picture as the first run stored it, in a sound store.
    void ExpectTheStoredPictureUnchanged() {
        const ProcessResult later = RunScriptText(kShowPicture, kSize);
        ASSERT_EQ(later.status, 0) << Printed(later);
        const PngPicture painted = ReadPicture("painted.png");
        EXPECT_FALSE(AllWhite(painted)) << "the first run painted nothing: a blank page proves no save";
        EXPECT_EQ(ReadPicture("shown.png").rgba, painted.rgba);
        EXPECT_EQ(RawStoreFile(StoreFile().string()).Run("PRAGMA integrity_check"), "ok");
    }

private:
    std::optional<ShownCanvas> shown_;
};

TEST_F(StoreFailure, AHealthyStoreShowsNoSign) {
    const ProcessResult result = RunScriptText("wait 2\nclick StorageWarning\n");
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_NE(result.err.find("no active UI object named 'StorageWarning'"), std::string::npos) << result.err;
}

// File modes stop no root, and a read-only mount needs privileges a test has not got. So the
// folder is made 0555 and the store 0444, and when the tests run as root the program runs as
// "nobody", who owns neither: the store meets the same refusals (EACCES) as in a read-only folder
// of its own user: SQLite opens the file read-only and cannot make the -shm index beside it.
TEST_F(StoreFailure, AReadOnlyFolderShowsTheSavedPicturesAndTheSignAndExitsThree) {
    ASSERT_EQ(RunScriptText(Aimed(kPaint), kSize).status, 0);
    const std::string before = ReadText(StoreFile().string());
    fs::permissions(folder.Path(), fs::perms::all); // where "nobody" writes the canvas
    fs::permissions(StoreFile(), fs::perms(0444));
    fs::permissions(Data(), fs::perms(0555));
    const ProcessResult readOnly = RunScriptText(
        Aimed(kReopen + "canvas reopened.png\n" + kPaintMore + "canvas more.png\n" + kLookForTheSign), kSize,
        "data", {.otherUser = true, .fileSizeBytes = std::nullopt, .umask = std::nullopt});
    ExpectExitThreeNamingThePicture(readOnly);
    EXPECT_EQ(ReadPicture("reopened.png").rgba, ReadPicture("painted.png").rgba) << "the saved picture shows";
    EXPECT_NE(ReadPicture("more.png").rgba, ReadPicture("reopened.png").rgba)
        << "the fill changed the picture";
    EXPECT_EQ(ReadText(StoreFile().string()), before) << "the read-only store was written";
    fs::permissions(Data(), fs::perms(0700));
    fs::permissions(StoreFile(), fs::perms(0600));
    ExpectTheStoredPictureUnchanged();
}

// 32 KiB: the largest file the run may write. The store's -shm index takes exactly that, so the
// store opens for writing; the new picture's write-ahead log needs more, so its flush fails as on
// a full disk. The run writes no picture file of its own.
TEST_F(StoreFailure, AFullDiskShowsTheSignAndExitsThree) {
    ASSERT_EQ(RunScriptText(Aimed(kSprayPaint), kSize).status, 0);
    ASSERT_GT(std::stoi(RawStoreFile(StoreFile().string())
                            .Run("SELECT length(value) FROM preferences WHERE key = 'ColoringList0'")),
              36'000)
        << "the picture would fit in the room left, and its flush succeed";
    const ProcessResult full =
        RunScriptText(Aimed(kReopen + kPaintMore + kLookForTheSign), kSize, "data",
                      {.otherUser = false, .fileSizeBytes = 32 * 1024, .umask = std::nullopt});
    ExpectExitThreeNamingThePicture(full);
    ExpectTheStoredPictureUnchanged();
}

struct PlaceCase {
    std::string name;
    void (*plant)(const fs::path& data);
    fs::file_type aside; // what the thing moved aside still is
};

std::vector<PlaceCase> PlaceCases() {
    return {
        {"Directory",
         [](const fs::path& data) { fs::create_directories(data / "preferences.db" / "inside"); },
         fs::file_type::directory},
        {"AnotherProgramsDatabase",
         [](const fs::path& data) {
             RawStoreFile((data / "preferences.db").string())
                 .Run("CREATE TABLE notes (id INTEGER, text TEXT)");
         },
         fs::file_type::regular},
        {"PreferencesTableOfAnotherLayout",
         [](const fs::path& data) {
             RawStoreFile((data / "preferences.db").string())
                 .Run("CREATE TABLE preferences (name TEXT, data BLOB)");
         },
         fs::file_type::regular},
        {"DanglingLink", [](const fs::path& data) { fs::create_symlink("gone.db", data / "preferences.db"); },
         fs::file_type::symlink},
        {"LinkToAFile",
         [](const fs::path& data) {
             std::ofstream(data / "target.txt") << "not a store";
             fs::create_symlink("target.txt", data / "preferences.db");
         },
         fs::file_type::symlink},
    };
}

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

class StorePlace : public StoreFailure, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(StorePlace, IsMovedAsideAndThePicturesGoToAFreshStore) {
    fs::create_directories(Data());
    GetParam().plant(Data());
    const ProcessResult result = RunScriptText(Aimed(kPaint), kSize);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const std::vector<fs::path> aside = SetAside();
    ASSERT_EQ(aside.size(), 1U) << Printed(result);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), GetParam().aside);
    if (fs::exists(Data() / "target.txt")) {
        EXPECT_EQ(ReadText((Data() / "target.txt").string()), "not a store") << "the link was followed";
    }
    ExpectTheStoredPictureUnchanged();
}

INSTANTIATE_TEST_SUITE_P(Places, StorePlace, ::testing::ValuesIn(PlaceCases()), testing::CaseName());

// A 140 KB store whose four pictures each declare, in the size column and in their zstd frame,
// a gibibyte of Base64 'A's. The goals are loose here (2 s, 300 MB); bench_startup has the figures.
TEST_F(StoreFailure, RowsClaimingAGibibyteEachStartQuicklyInLittleMemory) {
    fs::create_directories(Data());
    constexpr int64_t kGibibyte = int64_t{1} << 30;
    std::vector<RawRow> rows;
    rows.reserve(4);
    for (int tile = 0; tile < 4; ++tile) {
        rows.push_back(
            {"ColoringList" + std::to_string(tile), 1, RepeatedByteFrame(kGibibyte, 'A'), 1, kGibibyte});
    }
    ASSERT_TRUE(RawStoreFile::WriteStore(StoreFile().string(), rows));
    ASSERT_LT(fs::file_size(StoreFile()), 160'000U);
    // Into the colouring list, whose carousel asks for every tile's picture.
    const ProcessResult result = RunScriptText("wait 40\nclick ColoringMenuButton\nwait 10\n", "320x180");
    ASSERT_EQ(result.status, 0) << Printed(result);
    RecordProperty("milliseconds", std::to_string(int(result.seconds * 1000)));
    RecordProperty("peak_kilobytes", std::to_string(result.peakKilobytes));
    EXPECT_LT(result.seconds, 2.0);
    EXPECT_LT(result.peakKilobytes, 300 * 1024);
    EXPECT_NE(result.err.find("4 damaged entries"), std::string::npos) << result.err;
    EXPECT_EQ(
        RawStoreFile(StoreFile().string()).Run("SELECT count(*) FROM preferences WHERE size = 1073741824"),
        "4")
        << "the damaged rows are left in the file";
}

TEST_F(StoreFailure, AFreshDataFolderIs0700AndItsStore0600UnderAnOpenUmask) {
    const ProcessResult result =
        RunScriptText(kShowPicture, "320x180", "fresh/data",
                      {.otherUser = false, .fileSizeBytes = std::nullopt, .umask = 0});
    ASSERT_EQ(result.status, 0) << Printed(result);
    for (const fs::path& path : {folder / "fresh", folder / "fresh" / "data"}) {
        EXPECT_EQ(fs::status(path).permissions(), fs::perms::owner_all) << path;
    }
    EXPECT_EQ(fs::status(folder / "fresh" / "data" / "preferences.db").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

} // namespace
} // namespace quillory::e2e
