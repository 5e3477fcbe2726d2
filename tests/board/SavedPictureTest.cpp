// The stored picture: written by the home button, read once at set-up, per picture key; a record
// that does not fit is treated as no record and left untouched.
#include <algorithm>
#include <gtest/gtest.h>

#include "pixels/Base64.h"
#include "pixels/PictureRecord.h"
#include "tests/board/BoardHarness.h"

namespace quillory::testing {
namespace {

// Checks every byte, alpha included, so white here means opaque white: a clear pixel of 255, 255,
// 255, 0 would fail.
bool AllWhite(const std::vector<uint8_t>& canvas) {
    return std::all_of(canvas.begin(), canvas.end(), [](uint8_t b) { return b == 255; });
}

using Probe = ColoringBookManagerProbe;

// Four bytes per pixel: 1024 * 576 * 4 = 2359296. The sizes of the bad records below are derived
// from this number.
constexpr size_t kCanvasBytes = size_t{1024} * 576 * 4;

// The canvas a stored record holds, in either form; nothing when it holds none of this size.
std::optional<std::vector<uint8_t>> CanvasOf(const std::string& record) {
    // The buffer gets its full size before decoding, because that size is what the record has to
    // fit.
    std::vector<uint8_t> canvas(kCanvasBytes);
    return DecodePictureRecord(record, canvas) ? std::optional(canvas) : std::nullopt;
}

// The key must be present and hold a string: at() or get() throws otherwise, which fails the test.
// The result refers into the store, so a later save under the same key can change what it shows.
const std::string& Entry(const StoredPreferences& stored, const std::string& key) {
    return std::get<std::string>(stored.entries.at(key));
}

// The options keep only a pointer, so the store must outlive each harness built from them. The
// tests declare it before the harness, which is then destroyed first.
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
        // The inner scope destroys this harness before the next one is built, so the picture can
        // come back only through the store.
        BoardHarness h(Shared(stored));
        EXPECT_TRUE(AllWhite(h.Canvas())) << "a first visit starts white";
        h.Stroke(100.5f, 100.5f, 500.5f, 300.5f, 10);
        painted = h.Canvas();
        h.Board().OnHomeButtonClicked();
    }
    const std::string& record = Entry(stored, "ColoringList3");
    EXPECT_EQ(record.size(), kCanvasBytes + kRecordTagBytes) << "the raw canvas and its tag, no text form";
    EXPECT_EQ(CanvasOf(record), painted);
    EXPECT_EQ(std::get<int>(stored.entries.at("ColoringList3.saves")), 1) << "counted beside it";
    EXPECT_EQ(stored.entries.count("ColoringList3.thumbnail"), 0u) << "the save makes no thumbnail";

    // Set-up takes the record as the starting picture: snapshot 0 is the painted canvas, not a
    // white one, and so undo has nothing to go back to.
    BoardHarness again(Shared(stored));
    EXPECT_EQ(again.Canvas(), painted);
    EXPECT_EQ(Probe::SnapshotCount(again.Board()), 1);
    EXPECT_EQ(Probe::Snapshot(again.Board(), 0), painted);
    EXPECT_FALSE(again.UndoButton().interactable);
    EXPECT_EQ(Probe::CanvasTexture(again.Board())->Bytes()[0], painted[0]);

    BoardHarness other(Shared(stored, "ColoringList4"));
    EXPECT_NE(other.Canvas(), painted) << "records are per key";
}

// The record is compared byte for byte with an encoded white canvas, so a save that skipped a
// white sheet or kept the tap would fail.
TEST(SavedPicture, ACleanedPictureIsStoredAsAWhiteRecord) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Tap(100.5f, 100.5f);
    h.Board().OnClearButtonClicked();
    h.Board().OnHomeButtonClicked();
    EXPECT_EQ(Entry(stored, "ColoringList3"), EncodePictureRecord(std::vector<uint8_t>(kCanvasBytes, 255)));
}

// Pictures saved by earlier versions are Base64 text: they open as they always did, and the next
// save writes them in the current form and counts it.
TEST(SavedPicture, ARecordOfAnEarlierVersionOpensAndIsStoredAnewInTheCurrentForm) {
    StoredPreferences stored;
    std::vector<uint8_t> earlier(kCanvasBytes, 255);
    // Every seventh pixel (28 bytes apart) gets red 10 and a green taken from its index, so a
    // shifted or partly decoded picture shows. The remainder keeps green within a byte: pixel 7
    // gets 7, pixel 252 gets 1.
    for (size_t i = 0; i < earlier.size(); i += 4 * 7) {
        earlier[i] = 10;
        earlier[i + 1] = uint8_t(i / 4 % 251);
    }
    stored.entries["ColoringList3"] = EncodeBase64(earlier);
    BoardHarness h(Shared(stored));
    EXPECT_EQ(h.Canvas(), earlier);
    h.Tap(100.5f, 100.5f);
    const std::vector<uint8_t> painted = h.Canvas();
    h.Board().OnHomeButtonClicked();
    EXPECT_FALSE(IsBase64PictureRecord(Entry(stored, "ColoringList3")));
    EXPECT_EQ(CanvasOf(Entry(stored, "ColoringList3")), painted);
    // The store began with a record but no counter, so the first save makes it 1.
    EXPECT_EQ(std::get<int>(stored.entries.at("ColoringList3.saves")), 1);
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
    // Exactly one log line names the key: a rejected record is reported, and reported once.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l.find("ColoringList3") != std::string::npos; }),
        1);
}

// A whole canvas in Base64 takes 2359296 / 3 * 4 = 3145728 characters. "not_base64" has that
// length but characters outside the alphabet, while "too_long" has valid characters and one group
// of four too many. The tagged pair misses the canvas size by one pixel, 4 bytes, either way.
INSTANTIATE_TEST_SUITE_P(
    SavedPicture, BadRecords,
    ::testing::Values(
        BadRecord{"not_base64", std::string(3145728, '*')},
        BadRecord{"too_short", EncodeBase64(std::vector<uint8_t>(1200, 7))},
        BadRecord{"too_long", std::string(3145732, 'A')}, BadRecord{"empty", ""},
        BadRecord{"tagged_too_short", EncodePictureRecord(std::vector<uint8_t>(kCanvasBytes - 4, 7))},
        BadRecord{"tagged_too_long", EncodePictureRecord(std::vector<uint8_t>(kCanvasBytes + 4, 7))}),
    [](const ::testing::TestParamInfo<BadRecord>& p) { return std::string(p.param.name); });

TEST(SavedPicture, AFailedFlushKeepsThePictureForTheNextOne) {
    StoredPreferences stored;
    BoardHarness h(Shared(stored));
    h.Tap(100.5f, 100.5f);
    // Set only after set-up, so that the home button's save is what meets the failure.
    stored.fail = true;
    h.Board().OnHomeButtonClicked();
    EXPECT_EQ(stored.entries.count("ColoringList3"), 0u);
    EXPECT_EQ(stored.entries.count("ColoringList3.saves"), 0u) << "nothing of the save, not even half";
    stored.fail = false;
    // No second press of the home button: the flush alone must deliver both the picture and its
    // count, which shows that the preferences still held them after the failure.
    h.Preferences().Flush();
    EXPECT_EQ(CanvasOf(Entry(stored, "ColoringList3")), h.Canvas());
    EXPECT_EQ(std::get<int>(stored.entries.at("ColoringList3.saves")), 1);
}

} // namespace
} // namespace quillory::testing
