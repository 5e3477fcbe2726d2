// Thumbnails: decoded from the stored records once a run, except the picture opened last, which
// the board may have changed; records that are not a whole thumbnail show none. A decode posted at
// set-up arrives in the first frame (the harness delivers background work as scripted runs do).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/ColoringBookManager.h"
#include "board/PictureEntries.h"
#include "pixels/PictureRecord.h"
#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Probe = ScrollListManagerProbe;

constexpr pictures::Rgba kRed{200, 30, 30, 255};
constexpr pictures::Rgba kBlue{30, 30, 200, 255};
constexpr pictures::Rgba kGreen{30, 200, 30, 255};

// The thumbnail against a thumbnail-sized picture of one colour; a failure names its size or the
// first wrong pixel.
::testing::AssertionResult ShowsColour(const std::shared_ptr<Sprite>& sprite, pictures::Rgba colour) {
    if (sprite == nullptr || sprite->texture == nullptr) {
        return ::testing::AssertionFailure() << "the tile shows no thumbnail";
    }
    return pictures::SamePicture(pictures::PictureOf(std::as_const(*sprite->texture).View()),
                                 pictures::Flat(kThumbnailWidth / 4, kThumbnailHeight / 4, colour));
}

TEST(Thumbnail, FirstRunWithoutRecordsShowsNoneAndCachesNothing) {
    CarouselHarness h;
    h.Idle();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h.TileImage(i).sprite, nullptr) << "tile " << i;
    }
    ASSERT_NE(Probe::CarouselCache(), nullptr) << "the cache exists from the first set-up on";
    EXPECT_TRUE(Probe::CarouselCache()->empty());
    EXPECT_TRUE(h.Preferences().stringReads.empty());
}

// Pictures stored for tiles 0 (red) and 3 (blue) of a row of five.
class RedAndBlueStored : public ::testing::Test {
protected:
    RedAndBlueStored() {
        stored.entries["ColoringList0"] = FlatRecord(kRed);
        stored.entries["ColoringList3"] = FlatRecord(kBlue);
    }
    CarouselOptions Options() {
        CarouselOptions options;
        options.stored = &stored;
        return options;
    }
    StoredPreferences stored;
};

TEST_F(RedAndBlueStored, ShowsEachStoredPictureAsAPointFilteredQuarterSizeTexture) {
    CarouselHarness h(Options());
    h.Idle();

    EXPECT_TRUE(ShowsColour(h.TileImage(0).sprite, kRed));
    EXPECT_TRUE(ShowsColour(h.TileImage(3).sprite, kBlue));
    EXPECT_EQ(h.TileImage(1).sprite, nullptr);
    const Sprite& sprite = *h.TileImage(3).sprite;
    EXPECT_EQ(sprite.texture->Width(), kThumbnailWidth / 4);
    EXPECT_EQ(sprite.texture->Height(), kThumbnailHeight / 4);
    EXPECT_EQ(sprite.texture->Format(), PixelFormat::Rgba8);
    EXPECT_EQ(sprite.texture->MipmapSetting(), Mipmaps::None);
    EXPECT_EQ(sprite.texture->Filter(), FilterMode::Point);
    EXPECT_EQ(sprite.texture->Wrap(), WrapMode::Clamp);
    EXPECT_GT(sprite.texture->Version(), 0U) << "committed, so the backend uploads it";
    EXPECT_EQ(sprite.pivot, (Vec2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(sprite.pixelsPerUnit, 25.0f) << "as large in world units as the whole sheet at 100";
    EXPECT_FLOAT_EQ(sprite.rect.width, 256.0f);
    EXPECT_EQ(Probe::CarouselCache()->size(), 2U);
}

// Painting picture 3 and coming back: only its record is read again; the others come from the
// cache untouched, even when their stored record changed meanwhile.
TEST_F(RedAndBlueStored, ReturningDecodesOnlyTheOpenPicture) {
    CarouselHarness h(Options());
    h.Idle();
    const std::shared_ptr<Sprite> tile0 = h.TileImage(0).sprite;

    h.List().LoadGame(3);
    h.Idle();
    ASSERT_EQ(ColoringBookManager::ID, "ColoringList3");
    SetPictureEntries(h.Preferences(), "ColoringList3",
                      pictures::Flat(kThumbnailWidth, kThumbnailHeight, kGreen).View()); // as the board
    h.Preferences().SetString("ColoringList0", FlatRecord(kBlue)); // changed behind the cache's back
    h.Reload();
    h.Idle();

    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3"), 2);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList0"), 1);
    EXPECT_TRUE(ShowsColour(h.TileImage(3).sprite, kGreen));
    EXPECT_EQ(h.TileImage(0).sprite, tile0) << "the cached thumbnail itself";
    EXPECT_TRUE(ShowsColour(h.TileImage(0).sprite, kRed));

    const int thumbnailReads = h.Preferences().ReadsOf("ColoringList3.thumbnail");
    h.Reload();
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3.thumbnail"), thumbnailReads + 1)
        << "the open picture is read at every set-up: now the thumbnail made of its last save";
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3"), 2);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList0"), 1);
}

// Pictures saved and shown before: the record, the count of its saves and the thumbnail made of
// that save. A tile reads the thumbnail alone, a quarter of the sheet on each side.
class SavedWithThumbnails : public ::testing::Test {
protected:
    SavedWithThumbnails() {
        for (const auto& [key, colour] :
             {std::pair{"ColoringList0", kRed}, std::pair{"ColoringList3", kBlue}}) {
            // The record itself is no picture at all: a tile that read it would show none.
            stored.entries[key] = std::string("not read by the menu");
            stored.entries[SavesKeyOf(key)] = kSaves;
            stored.entries[ThumbnailKeyOf(key)] = ThumbnailRecord(colour, kSaves);
        }
    }
    static std::string ThumbnailRecord(pictures::Rgba colour, int saves) {
        return EncodeThumbnailRecord(pictures::Flat(kThumbnailWidth / 4, kThumbnailHeight / 4, colour).bytes,
                                     saves);
    }
    CarouselOptions Options() {
        CarouselOptions options;
        options.stored = &stored;
        return options;
    }
    static constexpr int kSaves = 7;
    StoredPreferences stored;
};

TEST_F(SavedWithThumbnails, ATileShowsTheStoredThumbnailAndNeverReadsTheRecord) {
    CarouselHarness h(Options());
    h.Idle();
    EXPECT_TRUE(ShowsColour(h.TileImage(3).sprite, kBlue));
    EXPECT_TRUE(ShowsColour(h.TileImage(0).sprite, kRed));
    EXPECT_EQ(h.TileImage(1).sprite, nullptr);
    const Sprite& sprite = *h.TileImage(3).sprite;
    EXPECT_EQ(sprite.texture->Filter(), FilterMode::Point);
    EXPECT_FLOAT_EQ(sprite.rect.width / sprite.pixelsPerUnit, 1024.0f / 100.0f) << "the same size as before";
    EXPECT_FLOAT_EQ(sprite.rect.height / sprite.pixelsPerUnit, 576.0f / 100.0f);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3"), 0);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList0"), 0);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3.thumbnail"), 1);
    const int stores = stored.stores;
    h.Preferences().Flush();
    EXPECT_EQ(stored.stores, stores) << "nothing to store";
}

// The board saved picture 3 again since its thumbnail was made: the thumbnail is outdated, so the
// record is read and reduced, and the new thumbnail stored with the save it shows.
TEST_F(SavedWithThumbnails, AThumbnailOfAnEarlierSaveIsMadeAgainFromTheRecordAndStored) {
    stored.entries["ColoringList3"] = FlatRecord(kGreen);
    stored.entries["ColoringList3.saves"] = kSaves + 1;
    CarouselHarness h(Options());
    h.Idle();
    EXPECT_TRUE(ShowsColour(h.TileImage(3).sprite, kGreen));
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3"), 1);
    h.Preferences().Flush();
    EXPECT_EQ(std::get<std::string>(stored.entries.at("ColoringList3.thumbnail")),
              ThumbnailRecord(kGreen, kSaves + 1));
    EXPECT_EQ(std::get<std::string>(stored.entries.at("ColoringList0.thumbnail")),
              ThumbnailRecord(kRed, kSaves))
        << "a thumbnail still of the last save stays as it is";
}

TEST_F(SavedWithThumbnails, ADeletedPictureShowsNone) {
    CarouselHarness h(Options());
    h.Idle();
    ClearPictureEntries(h.Preferences(), "ColoringList3");
    h.List().ForgetThumbnail("ColoringList3");
    h.Reload();
    h.Idle();
    EXPECT_EQ(h.TileImage(3).sprite, nullptr);
    EXPECT_TRUE(ShowsColour(h.TileImage(0).sprite, kRed));
}

TEST(Thumbnail, TheVariantKeepsACacheOfItsOwn) {
    StoredPreferences stored;
    stored.entries["ColoringList1"] = FlatRecord(kRed);
    {
        CarouselOptions options;
        options.stored = &stored;
        CarouselHarness colouring(options);
        colouring.Idle();
        ASSERT_TRUE(ShowsColour(colouring.TileImage(1).sprite, kRed));
    }
    CarouselOptions options;
    options.stored = &stored;
    options.listClass = ListClass::Variant;
    options.runStart = RunStart::Continued;
    CarouselHarness painting(options);
    painting.Idle();

    EXPECT_EQ(painting.Preferences().ReadsOf("ColoringList1"), 1) << "not found in the other class's cache";
    ASSERT_NE(Probe::VariantCache(), nullptr);
    EXPECT_NE(Probe::VariantCache(), Probe::CarouselCache());
    EXPECT_EQ(Probe::VariantCache()->size(), 1U);
    EXPECT_EQ(Probe::CarouselCache()->size(), 1U);
}

// Records that are not exactly one 1024 x 576 picture: none would fit the thumbnail.
struct BadRecordCase {
    const char* name;
    std::string record;
};
void PrintTo(const BadRecordCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"record", c.record});
}

std::vector<BadRecordCase> BadRecords() {
    return {
        {"Empty", ""},
        {"NotBase64", std::string(FlatRecord(kRed).size(), '*')},
        {"Truncated", FlatRecord(kRed).substr(0, 4000)},
        {"OneRowTooMany", EncodeBase64(pictures::Flat(kThumbnailWidth, kThumbnailHeight + 1, kRed).bytes)},
        {"SmallerPicture", EncodeBase64(pictures::Flat(512, 288, kRed).bytes)},
    };
}

class BadRecord : public ::testing::TestWithParam<BadRecordCase> {};

TEST_P(BadRecord, ShowsNoThumbnailAndTheOthersStillLoad) {
    StoredPreferences stored;
    stored.entries["ColoringList1"] = GetParam().record;
    stored.entries["ColoringList2"] = FlatRecord(kBlue);
    CarouselOptions options;
    options.stored = &stored;
    CarouselHarness h(options);
    h.Idle();

    EXPECT_EQ(h.TileImage(1).sprite, nullptr);
    EXPECT_EQ(Probe::CarouselCache()->count("ColoringList1"), 0U) << "a bad record is not cached";
    EXPECT_TRUE(ShowsColour(h.TileImage(2).sprite, kBlue));
    EXPECT_THAT(h.GetLog().lines, ::testing::Contains(::testing::HasSubstr("ColoringList1")));
    EXPECT_EQ(std::get<std::string>(stored.entries["ColoringList1"]), GetParam().record) << "left as stored";
}

INSTANTIATE_TEST_SUITE_P(Thumbnail, BadRecord, ::testing::ValuesIn(BadRecords()), CaseName{});

} // namespace
} // namespace quillory::testing
