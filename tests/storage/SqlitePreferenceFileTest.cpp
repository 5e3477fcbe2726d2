/*
 * Checks what a preference file keeps on disk: values after a flush, the room they take, the modes
 * of the files, and what happens when the file cannot be read or made. The tests work through
 * sessions on a temporary folder, and a block scope closes one session so that the next sees only
 * what reached the disk. Values set are readable at once but reach the file only with Flush. The
 * damage tests rewrite the file while no session has it open, then expect the old bytes under a
 * new name, one logged line and an empty store that works.
 */
#include "backend/services/SqlitePreferenceFile.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <sys/stat.h>

#include "backend/services/ZstdCompressor.h"
#include "engine/PreferenceCache.h"
#include "pixels/Base64.h"
#include "tests/storage/StoreSession.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using testing::AsText;
using testing::CaseName;
using testing::ReadWholeFile;
using testing::RecordingLog;
using testing::StoreSession;
using testing::TempFolder;
using testing::WriteWholeFile;

namespace fs = std::filesystem;

struct ValueCase {
    std::string name;
    std::string key;
    // The type held here decides whether the test goes through SetInt or SetString.
    PreferenceValue value;
};

void PrintTo(const ValueCase& c, std::ostream* out) {
    *out << c.name;
}

// The binary string needs its length of 16 spelled out: it starts with a NUL, so built from the
// bare literal it would be empty. Its bytes are not valid UTF-8 and must come back unchanged all
// the same. The noise is 3 x 1,048,576 bytes that do not compress.
std::vector<ValueCase> ValueCases() {
    return {
        {"Zero", "Theme", 0},
        {"Negative", "MusicSetting", -1},
        {"Smallest", "screenShotNumber", INT_MIN},
        {"Largest", "ColoringList", INT_MAX},
        {"EmptyString", "empty", std::string()},
        {"ShortString", "name", std::string("Quillory")},
        {"BinaryWithNul", "binary", std::string("\0\xff\xfe not UTF-8 \0\0", 16)},
        {"UnicodeKey", "Malbuch-\xc3\xbc-3", std::string("Bl\xc3\xa4tter")},
        {"WhiteCanvasRecord", "ColoringList0", EncodeBase64(samples::Sheet{}.pixels)},
        {"BusyCanvasRecord", "ColoringList1", EncodeBase64(samples::BusyPicture().pixels)},
        {"Incompressible3MB", "noise", AsText(samples::RandomBytes(3 << 20, 9))},
    };
}

class StoreRoundTrip : public ::testing::TestWithParam<ValueCase> {};

TEST_P(StoreRoundTrip, AFlushedValueReadsBackExactlyAfterReopening) {
    TempFolder folder;
    const ValueCase& c = GetParam();
    {
        StoreSession store(folder.Path());
        if (const int* number = std::get_if<int>(&c.value)) {
            store->SetInt(c.key, *number);
        } else {
            store->SetString(c.key, std::get<std::string>(c.value));
        }
        // Flushing comes before the session closes, since closing alone does not save.
        ASSERT_TRUE(store->Flush());
    }
    StoreSession reopened(folder.Path());
    ASSERT_TRUE(reopened->HasKey(c.key));
    if (const int* number = std::get_if<int>(&c.value)) {
        // The fallback is chosen to differ from the expected number, 1 for 0 and 0 for the others,
        // so a value that was not found cannot pass.
        EXPECT_EQ(reopened->GetInt(c.key, *number == 0 ? 1 : 0), *number);
    } else {
        const std::string& expected = std::get<std::string>(c.value);
        const std::string back = reopened->GetString(c.key, "fallback");
        // Compared by pointer and length, so a NUL inside the string does not end the comparison.
        EXPECT_TRUE(testing::SameBytes({reinterpret_cast<const uint8_t*>(expected.data()), expected.size()},
                                       {reinterpret_cast<const uint8_t*>(back.data()), back.size()}));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, StoreRoundTrip, ::testing::ValuesIn(ValueCases()), CaseName());

TEST(SqlitePreferenceFile, ReopeningSeesTheLastFlushedValuesAndNothingUnflushed) {
    TempFolder folder;
    {
        StoreSession store(folder.Path());
        store->SetInt("Theme", 1);
        store->SetString("ColoringList0", "first");
        ASSERT_TRUE(store->Flush());
        store->SetInt("Theme", 2);
        store->SetString("ColoringList0", "second");
        ASSERT_TRUE(store->Flush());
        store->SetInt("Theme", 3);                  // never flushed
        store->SetString("ColoringList5", "never"); // never flushed
    }
    StoreSession reopened(folder.Path());
    // 1 would mean that the second flush was lost, 3 that closing the session saved an unflushed
    // value.
    EXPECT_EQ(reopened->GetInt("Theme"), 2);
    EXPECT_EQ(reopened->GetString("ColoringList0"), "second");
    EXPECT_FALSE(reopened->HasKey("ColoringList5"));
}

TEST(SqlitePreferenceFile, AFlushRewritesOnlyTheEntriesThatChanged) {
    TempFolder folder;
    StoreSession store(folder.Path());
    store->SetString("ColoringList0", "mine");
    store->SetString("ColoringList1", "mine too");
    // This first flush must come before the other writer: from here on, entry 1 counts as saved
    // and unchanged in this session.
    ASSERT_TRUE(store->Flush());
    {
        // Another writer replaces entry 1 behind this session's back.
        StoreSession other(folder.Path());
        other->SetString("ColoringList1", "theirs");
        ASSERT_TRUE(other->Flush());
    }
    store->SetString("ColoringList0", "mine, changed");
    // The session still remembers "mine too" for entry 1. If the flush wrote everything, that
    // would replace "theirs".
    ASSERT_TRUE(store->Flush());
    StoreSession reopened(folder.Path());
    EXPECT_EQ(reopened->GetString("ColoringList0"), "mine, changed");
    EXPECT_EQ(reopened->GetString("ColoringList1"), "theirs") << "an unchanged entry was written again";
}

TEST(SqlitePreferenceFile, ASavedPictureTakesFarLessRoomOnDiskThanItsText) {
    TempFolder folder;
    // Base64 turns 3 bytes into 4 characters, so the record is a third longer than the raw pixels.
    const std::string record = EncodeBase64(samples::FewStrokes().pixels);
    {
        StoreSession store(folder.Path());
        store->SetString("ColoringList0", record);
        ASSERT_TRUE(store->Flush());
    }
    // Closing the last connection folds the write-ahead log into the database file.
    const auto onDisk = fs::file_size(folder / "preferences.db");
    // The whole database file, with its own overhead, must stay below 5 percent of the text.
    EXPECT_LT(onDisk, record.size() / 20)
        << "database of " << onDisk << " bytes for " << record.size() << " characters of record";
}

TEST(SqlitePreferenceFile, TheFilesAreReadableByTheirOwnerOnly) {
    TempFolder folder;
    // The umask belongs to the whole process, so it is put back at the end for the tests that
    // follow.
    const mode_t previous = ::umask(0); // a permissive umask must not widen them
    {
        StoreSession store(folder.Path());
        store->SetInt("Theme", 1);
        ASSERT_TRUE(store->Flush());
        // Looked at while the session is open, because SQLite removes the -wal and -shm files when
        // the last connection closes.
        for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
            // The mask leaves only the permission bits, as st_mode also carries the file type.
            EXPECT_EQ(info.st_mode & 0777, 0600U)
                << name << " has mode " << std::oct << (info.st_mode & 0777);
        }
    }
    ::umask(previous);
}

// The damage is a plain function pointer, so the lambdas in the cases can be used only while they
// capture nothing.
struct DamageCase {
    std::string name;
    // Turns the bytes of a good database with a few entries into the damaged file.
    std::string (*damage)(const std::string& good);
};

class StoreDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(StoreDamage, AnUnreadableFileIsMovedAsideAndTheStoreStartsEmptyAndWorks) {
    TempFolder folder;
    {
        StoreSession store(folder.Path());
        store->SetInt("Theme", 2);
        store->SetString("ColoringList0", EncodeBase64(samples::FewStrokes().pixels));
        // Random bytes hardly compress, so the file grows to many pages and there is enough of it
        // to zero or cut.
        store->SetString("ColoringList1", AsText(samples::RandomBytes(200'000, 4)));
        ASSERT_TRUE(store->Flush());
    }
    const fs::path file = folder / "preferences.db";
    // Read after the session has closed, when the write-ahead log is folded in and this one file
    // is the whole store.
    const std::string damaged = GetParam().damage(ReadWholeFile(file));
    WriteWholeFile(file, damaged);

    RecordingLog log;
    {
        StoreSession store(folder.Path(), &log);
        EXPECT_FALSE(store->HasKey("Theme"));
        EXPECT_FALSE(store->HasKey("ColoringList0"));
        store->SetInt("Theme", 5);
        EXPECT_TRUE(store->Flush());
    }
    // Exactly one line: moving the file is reported, and the work that follows adds nothing.
    ASSERT_EQ(log.lines.size(), 1U);
    EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];
    // The new name has a part that varies after the prefix, so the folder is searched instead of
    // one name being checked.
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("preferences.db.unreadable-")) {
            aside.push_back(entry.path());
        }
    }
    ASSERT_EQ(aside.size(), 1U) << "the damaged file is kept under one new name";
    EXPECT_EQ(ReadWholeFile(aside[0]), damaged) << "the user's file is kept byte for byte";
    StoreSession reopened(folder.Path());
    EXPECT_EQ(reopened->GetInt("Theme"), 5);
}

// SQLite's header takes the first 100 bytes. One case replaces just those and keeps the rest,
// while the zeroed and the halved file still begin like a database.
INSTANTIATE_TEST_SUITE_P(
    Files, StoreDamage,
    ::testing::Values(
        DamageCase{"RandomBytes",
                   [](const std::string& good) { return AsText(samples::RandomBytes(good.size(), 1)); }},
        DamageCase{"PlainText", [](const std::string&) { return std::string("Theme=2\nMusicSetting=1\n"); }},
        DamageCase{"HeaderOverwritten",
                   [](const std::string& good) { return std::string(100, 'x') + good.substr(100); }},
        DamageCase{"PagesZeroedBehindTheHeader",
                   [](const std::string& good) {
                       std::string bad = good;
                       // Clears bytes 4096 to 12287, or up to the end of a shorter file, and
                       // leaves the header in front of them alone.
                       std::fill(bad.begin() + 4096,
                                 bad.begin() + std::min<ptrdiff_t>(12288, ptrdiff_t(bad.size())), '\0');
                       return bad;
                   }},
        DamageCase{"CutInHalf", [](const std::string& good) { return good.substr(0, good.size() / 2); }}),
    CaseName());

TEST(SqlitePreferenceFile, AFolderThatCannotHoldTheFileLeavesAWorkingStoreInMemory) {
    TempFolder folder;
    WriteWholeFile(folder / "not-a-folder", "a file where the data folder should be");
    RecordingLog log;
    // The path given as the data folder is a regular file, so no database can be made beneath it.
    StoreSession store((folder / "not-a-folder").string(), &log);
    store->SetInt("Theme", 4);
    // The flush reports the failure, yet the value stays readable in memory. Opening and flushing
    // both fail, but only one line is logged.
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->GetInt("Theme"), 4);
    EXPECT_EQ(log.lines.size(), 1U);
    EXPECT_TRUE(fs::is_regular_file(folder / "not-a-folder")) << "the file in the way is left alone";
}

} // namespace
} // namespace quillory
