// What is in the store's place when it opens, and what stops it writing: something that is no
// store is moved aside (never deleted, a link never followed) and a fresh store made; a store
// that can only be read still gives its pictures, says it is not keeping, and is written again
// as soon as it can be; the folder and the files are the owner's alone whatever the umask.
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/storage/ChildProcess.h"
#include "tests/storage/StoreSession.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/RawStoreFile.h"
#include "tests/support/SampleCanvases.h"

namespace quillory {
namespace {

using testing::AsText;
using testing::CaseName;
using testing::ChildProcess;
using testing::RawStoreFile;
using testing::ReadWholeFile;
using testing::RecordingLog;
using testing::StoreSession;
using testing::TempFolder;
using testing::WriteWholeFile;

namespace fs = std::filesystem;

// The prefix also matches a moved log, whose name ends in -wal. Sorting gives a fixed order, as
// directory_iterator promises none.
std::vector<fs::path> SetAside(const TempFolder& folder) {
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
        if (entry.path().filename().string().starts_with("preferences.db.unreadable-")) {
            aside.push_back(entry.path());
        }
    }
    std::sort(aside.begin(), aside.end());
    return aside;
}

// The session ends with the function, so on return the store is closed and its log folded into the
// database file.
void SaveOne(const std::string& folder, const std::string& key, const std::string& value) {
    StoreSession store(folder);
    store->SetString(key, value);
    ASSERT_TRUE(store->Flush());
}

struct PlaceCase {
    std::string name;
    // Puts the thing in the store's place, with a saved picture "ColoringList0" in it or not.
    void (*plant)(const TempFolder& folder);
    // Checks what was moved aside, named by the moved store file's name.
    void (*checkAside)(const TempFolder& folder, const std::vector<fs::path>& aside);
    // False unless a case sets it, which only the one with a sound store and a broken log does.
    bool pictureKept = false; // the store itself was sound and keeps its picture
};

// Shared by the planting and the check, so the moved file is compared with exactly what was
// written.
const std::string kForeign = "the bytes of another program's database";

std::vector<PlaceCase> PlaceCases() {
    return {
        {"Directory",
         [](const TempFolder& f) {
             // The directory is given a file, so it is not empty and must be moved with its
             // content.
             fs::create_directory(f / "preferences.db");
             WriteWholeFile(f / "preferences.db" / "note.txt", "mine");
         },
         [](const TempFolder&, const std::vector<fs::path>& aside) {
             // The count is asserted first, because the next line reads aside[0].
             ASSERT_EQ(aside.size(), 1U);
             EXPECT_EQ(ReadWholeFile(aside[0] / "note.txt"), "mine")
                 << "the directory is kept with what it holds";
         }},
        {"DanglingLink", [](const TempFolder& f) { fs::create_symlink("nowhere.db", f / "preferences.db"); },
         [](const TempFolder& f, const std::vector<fs::path>& aside) {
             ASSERT_EQ(aside.size(), 1U);
             // read_symlink gives the link's own text without following it, so it also works
             // though the target does not exist.
             EXPECT_EQ(fs::read_symlink(aside[0]), "nowhere.db") << "the link itself is moved";
             // Opening a database through the link could have created this file.
             EXPECT_FALSE(fs::exists(f / "nowhere.db")) << "the link was followed";
         }},
        {"LinkToAnotherStore",
         [](const TempFolder& f) {
             // The target is a sound store on purpose: only the link makes the place unacceptable.
             // Its path is relative, so it still resolves after the link is renamed within the
             // same folder.
             fs::create_directory(f / "elsewhere");
             SaveOne((f / "elsewhere").string(), "ColoringList0", "theirs");
             fs::create_symlink("elsewhere/preferences.db", f / "preferences.db");
         },
         [](const TempFolder& f, const std::vector<fs::path>& aside) {
             ASSERT_EQ(aside.size(), 1U);
             EXPECT_TRUE(fs::is_symlink(aside[0]));
             StoreSession target((f / "elsewhere").string());
             EXPECT_EQ(target->GetString("ColoringList0"), "theirs") << "the target was written";
             // The test saves Theme after opening, so finding it here would mean that the write
             // went through the link.
             EXPECT_FALSE(target->HasKey("Theme"));
         }},
        {"AnotherProgramsDatabase",
         [](const TempFolder& f) {
             RawStoreFile file((f / "preferences.db").string());
             file.Run("CREATE TABLE notes (id INTEGER, text TEXT); INSERT INTO notes VALUES (1, 'keep me')");
         },
         [](const TempFolder&, const std::vector<fs::path>& aside) {
             ASSERT_EQ(aside.size(), 1U);
             RawStoreFile file(aside[0].string());
             EXPECT_EQ(file.Run("SELECT text FROM notes"), "keep me");
             // The schema holds one row, for notes. A preferences table made before the file was
             // moved would raise the count to 2.
             EXPECT_EQ(file.Run("SELECT count(*) FROM sqlite_schema"), "1") << "a table was added to it";
         }},
        {"PreferencesTableOfAnotherLayout",
         [](const TempFolder& f) {
             // The table has the expected name but other columns, so looking at the name alone
             // would take this file for a store.
             RawStoreFile file((f / "preferences.db").string());
             file.Run("CREATE TABLE preferences (name TEXT, data BLOB); INSERT INTO preferences VALUES ('a', "
                      "'b')");
         },
         [](const TempFolder&, const std::vector<fs::path>& aside) {
             ASSERT_EQ(aside.size(), 1U);
             EXPECT_EQ(RawStoreFile(aside[0].string()).Run("SELECT data FROM preferences"), "b");
         }},
        {"LogThatIsADirectory",
         [](const TempFolder& f) {
             // The store is saved and closed first. That leaves a sound database and no log, so
             // the directory can take the log's name.
             SaveOne(f.Path(), "ColoringList0", "saved");
             fs::create_directory(f / "preferences.db-wal");
         },
         [](const TempFolder&, const std::vector<fs::path>& aside) {
             ASSERT_EQ(aside.size(), 1U);
             // Only the log is moved: the single name set aside ends in -wal, and the database
             // keeps its place and its picture.
             EXPECT_EQ(aside[0].filename().string().substr(aside[0].filename().string().size() - 4), "-wal");
             EXPECT_TRUE(fs::is_directory(aside[0]));
         },
         true},
        {"LogWithoutItsDatabase",
         [](const TempFolder& f) { WriteWholeFile(f / "preferences.db-wal", kForeign); },
         [](const TempFolder&, const std::vector<fs::path>& aside) {
             // A log with no database beside it is set aside as well, so the fresh store does not
             // start with foreign bytes as its log.
             ASSERT_EQ(aside.size(), 1U);
             EXPECT_EQ(ReadWholeFile(aside[0]), kForeign);
         }},
    };
}

class StorePlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(StorePlace, WhatIsNoStoreIsMovedAsideAndAFreshStoreKeepsWhatIsSaved) {
    const PlaceCase& c = GetParam();
    TempFolder folder;
    c.plant(folder);
    RecordingLog log;
    {
        StoreSession store(folder.Path(), &log);
        EXPECT_TRUE(store->Keeping());
        // True only where the database itself was sound; in the other cases the fresh store must
        // not show the key.
        EXPECT_EQ(store->HasKey("ColoringList0"), c.pictureKept);
        store->SetInt("Theme", 5);
        EXPECT_TRUE(store->Flush());
    }
    ASSERT_EQ(log.lines.size(), 1U) << log.lines.back();
    EXPECT_NE(log.lines[0].find("moved aside"), std::string::npos) << log.lines[0];
    // Checked after the session has closed, so what was set aside is also seen to have survived
    // the first save.
    c.checkAside(folder, SetAside(folder));
    // symlink_status looks at the entry itself. Following links would accept a link to a regular
    // file, which is just what must not be left here.
    ASSERT_TRUE(fs::is_regular_file(fs::symlink_status(folder / "preferences.db")));
    StoreSession reopened(folder.Path());
    EXPECT_EQ(reopened->GetInt("Theme"), 5);
    if (c.pictureKept) {
        EXPECT_EQ(reopened->GetString("ColoringList0"), "saved");
    }
}

INSTANTIATE_TEST_SUITE_P(Places, StorePlace, ::testing::ValuesIn(PlaceCases()), CaseName());

// The data folder as a read-only folder is for its user: its mode stops that user, and a test
// running as root (whom modes do not stop) runs the store as "nobody", who does not own it.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const TempFolder& folder) : folder_(folder) {
        // Opens the parent to others for reading and passing through, so that a process running as
        // another user can reach the data folder.
        fs::permissions(folder.Path(), fs::perms(0755));
        fs::create_directory(Data());
    }
    std::string Data() const { return (folder_ / "data").string(); }
    // Without write permission on the folder no file can be created in it, and the files
    // themselves can only be read.
    void Lock() const { SetModes(0555, 0444); }
    // Others get write permission as well, because the process that uses the store may not be the
    // owner of these files.
    void Unlock() const { SetModes(0777, 0666); }

private:
    void SetModes(int folderMode, int fileMode) const {
        // Both folder modes keep read and search permission, so the folder can still be listed
        // after this line.
        fs::permissions(Data(), fs::perms(folderMode));
        for (const auto& entry : fs::directory_iterator(Data())) {
            fs::permissions(entry.path(), fs::perms(fileMode));
        }
    }
    // Held by reference, so the TempFolder has to outlive this object; the test declares it first.
    const TempFolder& folder_;
};

TEST(StoreAccess, AReadOnlyStoreGivesItsPicturesIsNotKeepingAndIsWrittenAgainOnceItCanBe) {
    TempFolder folder;
    const ReadOnlyFolder data(folder);
    const std::string picture(20'000, 'P'); // compressed on disk
    SaveOne(data.Data(), "ColoringList0", picture);
    // Taken before locking, to compare with the file after the child has tried to write.
    const std::string before = ReadWholeFile(fs::path(data.Data()) / "preferences.db");
    data.Lock();
    // Parent and child take turns by messages: the child waits for the folder's path, reports,
    // waits again until the folder is unlocked, and reports once more.
    ChildProcess child({.otherUser = true, .fileSizeBytes = std::nullopt}, [&](ChildProcess& self) {
        RecordingLog log;
        StoreSession store(self.Hear(), &log);
        const bool saved = store->GetString("ColoringList0") == picture;
        store->SetString("ColoringList1", "painted while read-only");
        // This flush must fail, but the new picture has to stay pending, because nothing sets it
        // again before the second flush.
        const bool flushed = store->Flush();
        self.Say("saved " + std::to_string(saved) + " keeping " + std::to_string(store->Keeping()) +
                 " flushed " + std::to_string(flushed) + " lines " + std::to_string(log.lines.size()));
        // Without this wait the second flush could run while the folder is still locked.
        self.Hear(); // the folder can be written now
        const bool flushedAfter = store->Flush();
        self.Say("flushed " + std::to_string(flushedAfter) + " keeping " + std::to_string(store->Keeping()));
    });
    child.Say(data.Data());
    // The old picture is readable, nothing is being kept, the flush failed, and opening and
    // flushing together logged one line.
    EXPECT_EQ(child.Hear(), "saved 1 keeping 0 flushed 0 lines 1");
    EXPECT_EQ(ReadWholeFile(fs::path(data.Data()) / "preferences.db"), before)
        << "a read-only store was written";
    // Unlocking comes before the message, so the child tries again only when writing is possible.
    data.Unlock();
    child.Say("go");
    EXPECT_EQ(child.Hear(), "flushed 1 keeping 1");
    EXPECT_EQ(child.Wait(), 0);
    StoreSession reopened(data.Data());
    EXPECT_EQ(reopened->GetString("ColoringList0"), picture);
    EXPECT_EQ(reopened->GetString("ColoringList1"), "painted while read-only") << "the retry wrote it";
}

TEST(StoreAccess, AFullDiskFailsEachFlushLogsItOnceAndTheNextFlushWithRoomSucceeds) {
    TempFolder folder;
    SaveOne(folder.Path(), "Theme", "small");
    // Room for the store and its 32 KiB index, none for a picture that does not compress.
    ChildProcess child({.otherUser = false, .fileSizeBytes = 64 * 1024}, [&](ChildProcess& self) {
        RecordingLog log;
        StoreSession store(folder.Path(), &log);
        // 200,000 random bytes cannot fit under the limit of 65,536 bytes, compressed or not.
        store->SetString("ColoringList0", AsText(samples::RandomBytes(200'000, 3)));
        const bool first = store->Flush();
        const bool second = store->Flush();
        // Counted before the limit is lifted, to separate the lines of the two failures from the
        // line of the recovery.
        const size_t lines = log.lines.size();
        ChildProcess::LiftFileSizeLimit();
        // The picture is not set again, so success here shows that the failed flushes kept it
        // pending.
        const bool third = store->Flush();
        self.Say(std::to_string(first) + std::to_string(second) + std::to_string(third) + " lines " +
                 std::to_string(lines) + " then " + std::to_string(log.lines.size()) + " keeping " +
                 std::to_string(store->Keeping()));
    });
    // Two failures and a success read as 001. The two failures share one line, the recovery adds
    // the second, and the store counts as keeping again.
    EXPECT_EQ(child.Hear(), "001 lines 1 then 2 keeping 1");
    EXPECT_EQ(child.Wait(), 0);
    StoreSession reopened(folder.Path());
    EXPECT_EQ(reopened->GetString("ColoringList0").size(), 200'000U);
}

TEST(StoreAccess, AStoreThatCouldNotBeOpenedIsMadeAtTheFirstFlushThatCan) {
    TempFolder folder;
    WriteWholeFile(folder / "data", "a file where the data folder should be");
    RecordingLog log;
    StoreSession store((folder / "data").string(), &log);
    // The session can be used even though opening failed: it takes values and reports that they
    // are not being kept.
    EXPECT_FALSE(store->Keeping());
    store->SetString("ColoringList0", "painted");
    EXPECT_FALSE(store->Flush());
    // With the file gone, the next flush has to make the folder and the database before it can
    // write.
    fs::remove(folder / "data");
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(store->Keeping());
    EXPECT_EQ(log.lines.size(), 2U) << "one line when it failed, one when it came back";
    StoreSession reopened((folder / "data").string());
    EXPECT_EQ(reopened->GetString("ColoringList0"), "painted");
}

struct UmaskCase {
    std::string name;
    mode_t umask;
};

void PrintTo(const UmaskCase& c, std::ostream* out) {
    *out << c.name;
}

class OwnerOnly : public ::testing::TestWithParam<UmaskCase> {};

// The mask is set after the temporary folder is made, so it acts only on what the store creates,
// and it is restored at the end because it holds for the whole process.
TEST_P(OwnerOnly, AFreshFolderIs0700AndItsFiles0600WhateverTheUmask) {
    TempFolder folder;
    const mode_t previous = ::umask(GetParam().umask);
    {
        // Two levels are missing here, and the one in between must be as private as the last.
        StoreSession store((folder / "deeper" / "data").string());
        store->SetInt("Theme", 1);
        EXPECT_TRUE(store->Flush());
        for (const char* name : {"deeper", "deeper/data"}) {
            struct stat info {};
            ASSERT_EQ(::stat((folder / name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 0777, 0700U)
                << name << " has mode " << std::oct << (info.st_mode & 0777);
        }
        // The session is still open at this point, which is when SQLite's -wal and -shm files
        // exist.
        for (const char* name : {"preferences.db", "preferences.db-wal", "preferences.db-shm"}) {
            struct stat info {};
            ASSERT_EQ(::stat((folder / "deeper" / "data" / name).c_str(), &info), 0) << name;
            EXPECT_EQ(info.st_mode & 0777, 0600U)
                << name << " has mode " << std::oct << (info.st_mode & 0777);
        }
    }
    ::umask(previous);
}

// A mask only takes bits away. With 022 a folder requested as 0777 would come out as 0755, too
// open. With 0277 even a request for 0700 gives 0500, in which the owner cannot create files, so
// asking for the right mode at creation is not enough.
INSTANTIATE_TEST_SUITE_P(Umasks, OwnerOnly,
                         ::testing::Values(UmaskCase{"Open000", 0}, UmaskCase{"Usual022", 022},
                                           UmaskCase{"Private077", 077}, UmaskCase{"NoOwnerWrite277", 0277}),
                         CaseName());

} // namespace
} // namespace quillory
