// The store reads a value from the file when it is first asked for, and checks every row against
// the cap before it allocates for it: a row over it counts as damaged, is logged once, reads as
// missing and stays in the file as it was. The rows are written with SQLite itself, under a cap
// of 64 bytes, so each case is a few bytes that show one fault.
#include <climits>
#include <gtest/gtest.h>

#include "tests/storage/StoreSession.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/RawStoreFile.h"

namespace quillory {
namespace {

using testing::CaseName;
using testing::RawRow;
using testing::RawStoreFile;
using testing::RecordingLog;
using testing::RepeatedByteFrame;
using testing::StoreSession;
using testing::TempFolder;

constexpr size_t kCap = 64;
constexpr int64_t kGibibyte = int64_t{1} << 30;

std::string Path(const TempFolder& folder) {
    return (folder / "preferences.db").string();
}

TEST(StoreReads, AValueIsReadFromTheFileWhenFirstAskedForAndKeptAfter) {
    TempFolder folder;
    {
        StoreSession store(folder.Path());
        store->SetString("ColoringList0", "first");
        store->SetString("ColoringList1", "first");
        ASSERT_TRUE(store->Flush());
    }
    StoreSession reader(folder.Path());
    EXPECT_EQ(reader->GetString("ColoringList1"), "first");
    {
        // Another run changes both pictures after the reader has opened the file.
        StoreSession writer(folder.Path());
        writer->SetString("ColoringList0", "second");
        writer->SetString("ColoringList1", "second");
        ASSERT_TRUE(writer->Flush());
    }
    EXPECT_EQ(reader->GetString("ColoringList0"), "second") << "the value was read at start, not when asked";
    EXPECT_EQ(reader->GetString("ColoringList1"), "first") << "a value read once is kept";
}

struct RowCase {
    std::string name;
    RawRow row;
    bool listed;                          // whether the key is there at start
    std::optional<PreferenceValue> value; // what it reads as; nothing for damage
    size_t cap = kCap;
};

void PrintTo(const RowCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<RowCase> RowCases() {
    const std::string atCap(kCap, 'A');
    return {
        {"PlainTextAtTheCap", {"ColoringList0", 1, atCap, 0, 0}, true, atCap},
        {"FrameAtTheCap", {"ColoringList0", 1, RepeatedByteFrame(kCap, 'A'), 1, kCap}, true, atCap},
        {"IntegerAtTheEdgeOfInt", {"Theme", 0, int64_t{INT_MIN}, 0, 0}, true, INT_MIN},
        {"PlainTextPastTheCap", {"ColoringList0", 1, atCap + "A", 0, 0}, true, std::nullopt},
        {"SizePastTheCap",
         {"ColoringList0", 1, RepeatedByteFrame(kCap + 1, 'A'), 1, kCap + 1},
         false,
         std::nullopt},
        {"FrameClaimsAGibibyteInASmallRow",
         {"ColoringList0", 1, RepeatedByteFrame(kGibibyte, 'A'), 1, 16},
         true,
         std::nullopt},
        {"FrameClaimsLessThanTheRow",
         {"ColoringList0", 1, RepeatedByteFrame(16, 'A'), 1, kCap},
         true,
         std::nullopt},
        {"NegativeSize", {"ColoringList0", 1, RepeatedByteFrame(16, 'A'), 1, -1}, false, std::nullopt},
        {"UnknownEncoding", {"ColoringList0", 1, atCap, 2, kCap}, false, std::nullopt},
        {"UnknownKind", {"ColoringList0", 7, atCap, 0, 0}, false, std::nullopt},
        {"IntegerPastInt", {"Theme", 0, int64_t{1} << 40, 0, 0}, true, std::nullopt},
        // The rows of the declared-size bomb, under the cap the app runs with.
        {"SizeAndFrameOfAGibibyte",
         {"ColoringList0", 1, RepeatedByteFrame(kGibibyte, 'A'), 1, kGibibyte},
         false,
         std::nullopt,
         SqlitePreferenceFile::kLargestValueBytes},
    };
}

class StoreRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(StoreRows, ARowPastTheCapIsDamageThatIsLoggedOnceAndLeftInTheFile) {
    const RowCase& c = GetParam();
    TempFolder folder;
    ASSERT_TRUE(RawStoreFile::WriteStore(Path(folder), {c.row, {"MusicSetting", 0, int64_t{1}, 0, 0}}));
    RecordingLog log;
    {
        StoreSession store(folder.Path(), &log, c.cap);
        EXPECT_EQ(store->HasKey(c.row.key), c.listed) << "at start";
        if (c.value && std::holds_alternative<int>(*c.value)) {
            EXPECT_EQ(store->GetInt(c.row.key, 12345), std::get<int>(*c.value));
        } else if (c.value) {
            EXPECT_EQ(store->GetString(c.row.key, "fallback"), std::get<std::string>(*c.value));
        } else {
            EXPECT_EQ(store->GetString(c.row.key, "fallback"), "fallback");
            EXPECT_EQ(store->GetInt(c.row.key, 12345), 12345);
            EXPECT_FALSE(store->HasKey(c.row.key)) << "a damaged row reads as missing";
        }
        EXPECT_EQ(store->GetInt("MusicSetting", 9), 1) << "the healthy row beside it";
        EXPECT_TRUE(store->Keeping());
        // Reading again and saving another entry changes nothing about the damaged row.
        store->GetString(c.row.key, "fallback");
        store->SetInt("Theme2", 1);
        ASSERT_TRUE(store->Flush());
    }
    EXPECT_EQ(log.lines.size(), c.value ? 0U : 1U) << (log.lines.empty() ? "" : log.lines[0]);
    RawStoreFile file(Path(folder));
    EXPECT_EQ(file.Run("SELECT count(*) FROM preferences WHERE key = '" + c.row.key + "'"), "1")
        << "the row was removed";
    EXPECT_EQ(file.Run("SELECT size FROM preferences WHERE key = '" + c.row.key + "'"),
              std::to_string(c.row.size))
        << "the row was rewritten";
}

INSTANTIATE_TEST_SUITE_P(Rows, StoreRows, ::testing::ValuesIn(RowCases()), CaseName());

TEST(StoreReads, AHandMadeFrameDecodesToWhatItDeclares) {
    // The rows above are only as good as their frames: one that decodes is one the cap alone refuses.
    ZstdCompressor zstd;
    std::string text(300'000, '\0');
    ASSERT_TRUE(zstd.Decompress(RepeatedByteFrame(text.size(), 'Q'),
                                {reinterpret_cast<uint8_t*>(text.data()), text.size()}));
    EXPECT_EQ(text, std::string(300'000, 'Q'));
}

} // namespace
} // namespace quillory
