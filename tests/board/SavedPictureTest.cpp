// The stored picture: written by the home button, read once at set-up, per picture key; a record
// that does not fit is treated as no record and left untouched.
#include <algorithm>
#include <gtest/gtest.h>

#include "pixels/Base64.h"
#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

bool AllWhite(const std::vector<uint8_t>& canvas) {
    return std::all_of(canvas.begin(), canvas.end(), [](uint8_t b) { return b == 255; });
}

using Probe = ColoringBookManagerProbe;

BoardOptions Shared(StoredPreferences& stored, std::string key = "ColoringList3") {
    BoardOptions options;
    options.stored = &stored;
    options.pictureKey = std::move(key);
    return options;
}

TEST(SavedPicture, APaintedPictureComesBackAsTheOnlySnapshot) {
    StoredPreferences stored;
    std::vector<uint8_t> painted;
    {
        BoardHarness h(Shared(stored));
        EXPECT_TRUE(AllWhite(h.Canvas())) << "a first visit starts white";
        h.Stroke(100.5f, 100.5f, 500.5f, 300.5f, 10);
        painted = h.Canvas();
        h.Board().OnHomeButtonClicked();
    }
    const auto& record = std::get<std::string>(stored.entries.at("ColoringList3"));
    EXPECT_EQ(record.size(), 3145728u);
    EXPECT_EQ(DecodeBase64(record), painted);

    BoardHarness again(Shared(stored));
    EXPECT_EQ(again.Canvas(), painted);
    EXPECT_EQ(Probe::SnapshotCount(again.Board()), 1);
    EXPECT_EQ(Probe::Snapshot(again.Board(), 0), painted);
    EXPECT_FALSE(again.UndoButton().interactable);
    EXPECT_EQ(Probe::CanvasTexture(again.Board())->Bytes()[0], painted[0]);

    BoardHarness other(Shared(stored, "ColoringList4"));
    EXPECT_NE(other.Canvas(), painted) << "records are per key";
}

TEST(SavedPicture, ACleanedPictureIsStoredAsAWhiteRecord) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Tap(100.5f, 100.5f);
    h.Board().OnClearButtonClicked();
    h.Board().OnHomeButtonClicked();
    EXPECT_EQ(std::get<std::string>(stored.entries.at("ColoringList3")), std::string(3145728, '/'));
}

struct BadRecord {
    const char* name;
    std::string record;
};

// Named cases print their name, not their bytes.
void PrintTo(const BadRecord& c, std::ostream* out) {
    *out << c.name;
}

class BadRecords : public ::testing::TestWithParam<BadRecord> {};

TEST_P(BadRecords, OpenWhiteAndLeaveTheRecordAsItWas) {
    StoredPreferences stored;
    stored.entries["ColoringList3"] = GetParam().record;
    BoardHarness h(Shared(stored));
    EXPECT_TRUE(AllWhite(h.Canvas()));
    EXPECT_EQ(std::get<std::string>(stored.entries.at("ColoringList3")), GetParam().record);
    const auto& lines = h.GetLog().lines;
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("ColoringList3") != std::string::npos; }),
        1);
}

INSTANTIATE_TEST_SUITE_P(
    SavedPicture, BadRecords,
    ::testing::Values(BadRecord{"not_base64", std::string(3145728, '*')},
                      BadRecord{"too_short", EncodeBase64(std::vector<uint8_t>(1200, 7))},
                      BadRecord{"too_long", std::string(3145732, 'A')}, BadRecord{"empty", ""}),
    [](const ::testing::TestParamInfo<BadRecord>& p) { return std::string(p.param.name); });

TEST(SavedPicture, AFailedFlushKeepsThePictureForTheNextOne) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Tap(100.5f, 100.5f);
    stored.fail = true;
    h.Board().OnHomeButtonClicked();
    EXPECT_EQ(stored.entries.count("ColoringList3"), 0u);
    stored.fail = false;
    h.Preferences().Flush();
    EXPECT_EQ(DecodeBase64(std::get<std::string>(stored.entries.at("ColoringList3"))), h.Canvas());
}

} // namespace
} // namespace quillory::testing
