// Whole-file writes on the real disk, beyond replacing a file: a capture is its owner's only
// whatever the umask; a part left by a crash, or a link planted under the part's name, is neither
// followed nor kept; a write past the file-size limit fails with the system's reason and leaves
// the old file as it was; and Exists sees every kind of name that a write would replace.
#include "backend/services/DiskFileSystem.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::TempFolder;

// A file that can't be opened reads as an empty string, so a missing file fails these tests only
// because they compare with text that is not empty.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Truncates whatever is there and follows links. The temporary stream is destroyed at the end of
// the statement, so the bytes are flushed and the file closed before the caller looks at it.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Uses lstat so that a link is measured itself and not what it points to. The mask drops the
// file-type bits but keeps set-id and sticky bits, so a stray one also breaks a comparison with
// 0600. After a failed lstat the zeroed status gives 0, which matches no expected mode.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The umask belongs to the whole process, so it must be put back even when an ASSERT leaves the
// test early; the destructor does that. Copying and moving are deleted so that the old mask is
// restored once.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(old_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ScopedUmask(ScopedUmask&&) = delete;
    ScopedUmask& operator=(ScopedUmask&&) = delete;

private:
    mode_t old_;
};

struct UmaskCase {
    std::string name;
    mode_t umask;
};

void PrintTo(const UmaskCase& c, std::ostream* out) {
    *out << c.name;
}

class CaptureMode : public ::testing::TestWithParam<UmaskCase> {};

// Under mask 0277 a file created with mode 0600 comes out as 0400, because the mask takes the
// owner's write bit. Finding 0600 in that case therefore needs the mode set explicitly after
// creation, not just passed to open.
TEST_P(CaptureMode, IsReadAndWriteForTheOwnerOnly) {
    TempFolder folder;
    const std::filesystem::path fresh = folder / "fresh.jpg";
    const std::filesystem::path replaced = folder / "replaced.jpg";
    WriteText(replaced, "older");
    // Set separately because the mode the stream gives a new file depends on the umask, while this
    // call ignores it. Starting from 0666, a write that reused the old file or copied its mode
    // would show.
    std::filesystem::permissions(replaced, std::filesystem::perms(0666));
    DiskFileSystem files;
    {
        const ScopedUmask mask(GetParam().umask);
        ASSERT_TRUE(files.WriteWholeFile(fresh.string(), Bytes("new")));
        ASSERT_TRUE(files.WriteWholeFile(replaced.string(), Bytes("newer")));
    }
    EXPECT_EQ(ModeOf(fresh), 0600u);
    EXPECT_EQ(ModeOf(replaced), 0600u) << "the old file's mode is not kept";
    EXPECT_EQ(ReadAll(replaced), "newer");
}

INSTANTIATE_TEST_SUITE_P(Files, CaptureMode,
                         ::testing::Values(UmaskCase{"OpenUmask", 0000}, UmaskCase{"UsualUmask", 0022},
                                           UmaskCase{"UmaskTakingTheOwnersWrite", 0277}),
                         CaseName{});

struct PartCase {
    std::string name;
    // Puts something under the part's name before the write; `elsewhere` is a file outside it.
    std::function<void(const std::filesystem::path& part, const std::filesystem::path& elsewhere)> plant;
};

void PrintTo(const PartCase& c, std::ostream* out) {
    *out << c.name;
}

class LeftoverPart : public ::testing::TestWithParam<PartCase> {};

TEST_P(LeftoverPart, IsReplacedNeitherFollowedNorKept) {
    TempFolder folder;
    const std::filesystem::path target = folder / "picture.jpg";
    // Has to match the name the write uses for its part. With any other name the planted entry
    // would still be there at the end and the last check would fail.
    const std::filesystem::path part = folder / "picture.jpg.part";
    const std::filesystem::path elsewhere = folder / "someone-elses.txt";
    WriteText(elsewhere, "keep me");
    GetParam().plant(part, elsewhere);

    DiskFileSystem files;
    const FileWriteResult written = files.WriteWholeFile(target.string(), Bytes("capture"));
    ASSERT_TRUE(written) << written.reason;
    EXPECT_EQ(ReadAll(target), "capture");
    // ReadAll follows links, so the text alone would not reveal that the target had become a link.
    // symlink_status looks at the name itself.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
    EXPECT_EQ(ModeOf(target), 0600u);
    EXPECT_EQ(ReadAll(elsewhere), "keep me") << "written through a link";
    // Asked without following, so even a link pointing nowhere would count as a part left behind.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(part)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LeftoverPart,
    ::testing::Values(PartCase{"PartOfACrashedWrite",
                               [](const std::filesystem::path& part, const std::filesystem::path&) {
                                   // At 39 bytes this is longer than the 7 of "capture", so
                                   // writing over it without truncating would leave a tail in the
                                   // result. Its 0666 mode would show up in the same way.
                                   WriteText(part, "half a picture and then some more of it");
                                   std::filesystem::permissions(part, std::filesystem::perms(0666));
                               }},
                      PartCase{"LinkToAnotherFile",
                               [](const std::filesystem::path& part, const std::filesystem::path& elsewhere) {
                                   std::filesystem::create_symlink(elsewhere, part);
                               }}),
    CaseName{});

// SIGXFSZ ignored, as main() has it, so a write past the limit fails instead of ending the process.
class FileSizeLimit {
public:
    // The signal is ignored in the initialiser, before the body lowers the limit, so there is no
    // moment when a long write could end the process.
    explicit FileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, which lets the destructor raise
        // the soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Reverse order of the constructor: the limit is lifted first, and only then does the signal
    // get its old handling back.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    FileSizeLimit(FileSizeLimit&&) = delete;
    FileSizeLimit& operator=(FileSizeLimit&&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

TEST(DiskFileSystem, AWritePastTheFileSizeLimitFailsAndLeavesTheOldFileAsItWas) {
    TempFolder folder;
    const std::filesystem::path target = folder / "picture.jpg";
    WriteText(target, "the earlier capture");
    DiskFileSystem files;
    FileWriteResult written;
    {
        // 4096 bytes against a limit of 64 cannot fit, and the system refuses with EFBIG, whose
        // text is "File too large". The limit covers regular files the process writes, including
        // test output redirected to one, so the checks wait until the block has ended.
        const FileSizeLimit limit(64);
        written = files.WriteWholeFile(target.string(), std::vector<uint8_t>(4096, 7));
    }
    EXPECT_FALSE(written);
    EXPECT_EQ(written.reason, "File too large");
    EXPECT_EQ(ReadAll(target), "the earlier capture");
    // Counts all entries in the folder, so a leftover under any name makes it 2.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1) << "no part left";
}

struct NameCase {
    std::string name;
    std::function<void(const std::filesystem::path& at)> make; // puts something at the name, or not
    std::string under;                                         // the name, relative to the folder
    bool taken;
};

class NameTaken : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameTaken, IsSeenByExists) {
    TempFolder folder;
    const std::filesystem::path at = folder / GetParam().under;
    GetParam().make(at);
    EXPECT_EQ(DiskFileSystem().Exists(at.string()), GetParam().taken);
}

// In LinkToNothing the target "gone.jpg" does not exist, so a check that follows links would
// answer false; true is expected because the name itself is in use. EmptyFile shows that size does
// not matter, and UnderAMissingFolder that an absent parent simply means a free name.
INSTANTIATE_TEST_SUITE_P(
    Files, NameTaken,
    ::testing::Values(
        NameCase{"FreeName", [](const std::filesystem::path&) {}, "free.jpg", false},
        NameCase{"File", [](const std::filesystem::path& at) { WriteText(at, "x"); }, "a.jpg", true},
        NameCase{"EmptyFile", [](const std::filesystem::path& at) { WriteText(at, ""); }, "a.jpg", true},
        NameCase{"Folder", [](const std::filesystem::path& at) { std::filesystem::create_directory(at); },
                 "a.jpg", true},
        NameCase{"LinkToNothing",
                 [](const std::filesystem::path& at) { std::filesystem::create_symlink("gone.jpg", at); },
                 "a.jpg", true},
        NameCase{"UnderAMissingFolder", [](const std::filesystem::path&) {}, "missing/a.jpg", false}),
    CaseName{});

} // namespace
} // namespace quillory
