// Thumbnails decoded as background work: records are read a few at a time, nearest tile first,
// each arriving thumbnail reading the next; until its own arrives a tile shows what the cache had;
// a carousel that is gone before they arrive is left alone while the cache still gets them; and two
// runs show the same frames whatever the number of worker threads.
#include <cmath>
#include <cstring>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/ColoringBookManager.h"
#include "board/PictureEntries.h"
#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Probe = ScrollListManagerProbe;
using ::testing::ElementsAre;

constexpr int kTiles = 7;
constexpr int kInFlight = Probe::kRecordsInFlight;
// Each frame delivers the thumbnails read in the frame before, and reads as many records again.
constexpr int kFramesToShowAll = (kTiles + kInFlight - 1) / kInFlight;

std::string KeyOf(int tile) {
    return "ColoringList" + std::to_string(tile);
}

// A different colour for every tile, so a thumbnail on the wrong tile shows.
pictures::Rgba ColourOf(int tile) {
    return {static_cast<uint8_t>(30 * tile + 10), static_cast<uint8_t>(200 - 20 * tile), 90, 255};
}

// Made once for the whole program: the canvases are large and these tests only read them.
const std::vector<uint8_t>& CanvasOf(int tile) {
    static const std::vector<std::vector<uint8_t>> canvases = [] {
        std::vector<std::vector<uint8_t>> made;
        made.reserve(kTiles);
        for (int i = 0; i < kTiles; ++i) {
            made.push_back(pictures::Flat(kThumbnailWidth, kThumbnailHeight, ColourOf(i)).bytes);
        }
        return made;
    }();
    return canvases.at(static_cast<size_t>(tile));
}
const std::string& RecordOf(int tile) {
    static const std::vector<std::string> records = [] {
        std::vector<std::string> made;
        made.reserve(kTiles);
        for (int i = 0; i < kTiles; ++i) {
            made.push_back(EncodeBase64(CanvasOf(i)));
        }
        return made;
    }();
    return records.at(static_cast<size_t>(tile));
}

std::string Describe(const std::shared_ptr<Sprite>& sprite) {
    if (sprite == nullptr || sprite->texture == nullptr) {
        return "no thumbnail";
    }
    const std::span<const uint8_t> bytes = std::as_const(*sprite->texture).Bytes();
    return bytes.size() < 4 ? "an empty texture"
                            : "first pixel " + std::to_string(bytes[0]) + "," + std::to_string(bytes[1]) +
                                  "," + std::to_string(bytes[2]) + "," + std::to_string(bytes[3]);
}

// Whether the sprite holds exactly the thumbnail of the canvas stored for `tile`: its colour, a
// quarter of its size on each side.
::testing::AssertionResult ShowsRecordOf(const std::shared_ptr<Sprite>& sprite, int tile) {
    const std::vector<uint8_t> expected =
        pictures::Flat(kThumbnailWidth / 4, kThumbnailHeight / 4, ColourOf(tile)).bytes;
    if (sprite == nullptr || sprite->texture == nullptr) {
        return ::testing::AssertionFailure() << "no thumbnail instead of tile " << tile << "'s picture";
    }
    const std::span<const uint8_t> bytes = std::as_const(*sprite->texture).Bytes();
    if (bytes.size() == expected.size() && std::memcmp(bytes.data(), expected.data(), bytes.size()) == 0) {
        return ::testing::AssertionSuccess();
    }
    const auto [wrong, unused] = std::mismatch(bytes.begin(), bytes.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure()
           << "not tile " << tile << "'s picture: " << Describe(sprite) << "; differs from byte "
           << (wrong - bytes.begin()) << " of " << bytes.size();
}

int ShownCount(CarouselHarness& h) {
    int shown = 0;
    for (int i = 0; i < kTiles; ++i) {
        shown += h.TileImage(i).sprite != nullptr ? 1 : 0;
    }
    return shown;
}

class ThumbnailDelivery : public ::testing::Test {
protected:
    ThumbnailDelivery() {
        for (int i = 0; i < kTiles; ++i) {
            stored.entries[KeyOf(i)] = RecordOf(i);
        }
    }
    CarouselOptions Options(int restoredTile = 0) {
        stored.entries["ColoringList"] = restoredTile;
        CarouselOptions options;
        options.tiles = kTiles;
        options.stored = &stored;
        return options;
    }
    StoredPreferences stored;
};

TEST_F(ThumbnailDelivery, RecordsAreReadAFewAtATimeAndEachThumbnailArrivesOnTheFrameAfterItsRead) {
    CarouselHarness h(Options());
    EXPECT_EQ(h.Preferences().readOrder.size(), size_t(kInFlight)) << "records read at set-up";
    EXPECT_EQ(ShownCount(h), 0) << "before the first frame";

    for (int frame = 1; frame <= kFramesToShowAll; ++frame) {
        h.Idle();
        EXPECT_EQ(ShownCount(h), std::min(kInFlight * frame, kTiles)) << "after frame " << frame;
        EXPECT_EQ(h.Preferences().readOrder.size(), size_t(std::min(kInFlight * (frame + 1), kTiles)))
            << "records read by the end of frame " << frame;
    }
    for (int i = 0; i < kTiles; ++i) {
        EXPECT_TRUE(ShowsRecordOf(h.TileImage(i).sprite, i));
        EXPECT_EQ(Probe::CarouselCache()->at(KeyOf(i)), h.TileImage(i).sprite);
        EXPECT_EQ(h.Preferences().ReadsOf(KeyOf(i)), 1);
    }
}

TEST_F(ThumbnailDelivery, TheTileTheListOpensAtIsReadFirstThenItsNeighboursOutwards) {
    CarouselHarness h(Options(3));
    h.Idle(kFramesToShowAll);
    EXPECT_THAT(h.Preferences().readOrder,
                ElementsAre("ColoringList3", "ColoringList2", "ColoringList4", "ColoringList1",
                            "ColoringList5", "ColoringList0", "ColoringList6"));
}

// Coming back from painting picture 3: every other tile shows its cached thumbnail at once; tile 3
// keeps the one from before until its new record has been decoded.
TEST_F(ThumbnailDelivery, WhileTheOpenPictureDecodesItsTileShowsTheThumbnailFromBefore) {
    CarouselHarness h(Options());
    h.Idle(kFramesToShowAll);
    const std::shared_ptr<Sprite> before = h.TileImage(3).sprite;
    h.List().LoadGame(3);
    h.Idle();
    SetPictureEntries(h.Preferences(), "ColoringList3",
                      {CanvasOf(6), kThumbnailWidth, kThumbnailHeight}); // as the board

    h.Reload();
    EXPECT_EQ(h.TileImage(3).sprite, before);
    for (int i = 0; i < kTiles; ++i) {
        if (i != 3) {
            EXPECT_TRUE(ShowsRecordOf(h.TileImage(i).sprite, i)) << "from the cache, before any frame";
        }
    }

    h.Idle();
    EXPECT_TRUE(ShowsRecordOf(h.TileImage(3).sprite, 6));
    EXPECT_EQ(Probe::CarouselCache()->at("ColoringList3"), h.TileImage(3).sprite);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList3"), 2);
    EXPECT_EQ(h.Preferences().ReadsOf("ColoringList0"), 1);
}

// The menu goes away before the decodes it asked for arrive.
struct GoneCase {
    const char* name;
    void (*leave)(CarouselHarness& h);
};
void PrintTo(const GoneCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name);
}

const GoneCase kGoneCases[] = {
    // Freed at once: carousel and tiles no longer exist when the thumbnails arrive.
    {"BoardLoadedAtOnce",
     [](CarouselHarness& h) { h.GetEngine().LoadSceneNow(CarouselHarness::kPaintScene); }},
    // Destroyed but not yet freed when the thumbnails arrive (freeing comes at the frame's end).
    {"ListDestroyed", [](CarouselHarness& h) { h.ListObject().Destroy(); }},
};

class MenuGoneBeforeDelivery : public ThumbnailDelivery, public ::testing::WithParamInterface<GoneCase> {};

// The records read at set-up (tiles 0 to 2, nearest the first tile) were decoding when the menu went.
TEST_P(MenuGoneBeforeDelivery, TheCacheStillGetsTheThumbnailsUnderWayAndTheNextVisitReadsOnlyTheRest) {
    CarouselHarness h(Options());
    GetParam().leave(h);
    h.Idle(2);

    ASSERT_EQ(Probe::CarouselCache()->size(), size_t(kInFlight))
        << "no record is read for a menu that is gone";
    for (int i = 0; i < kInFlight; ++i) {
        EXPECT_TRUE(ShowsRecordOf(Probe::CarouselCache()->at(KeyOf(i)), i));
    }

    h.Reload();
    for (int i = 0; i < kInFlight; ++i) {
        EXPECT_TRUE(ShowsRecordOf(h.TileImage(i).sprite, i)) << "from the cache, before any frame";
    }
    h.Idle(kFramesToShowAll);
    for (int i = 0; i < kTiles; ++i) {
        EXPECT_TRUE(ShowsRecordOf(h.TileImage(i).sprite, i));
        EXPECT_EQ(h.Preferences().ReadsOf(KeyOf(i)), 1) << "every record read once over both visits";
    }
}

INSTANTIATE_TEST_SUITE_P(Thumbnail, MenuGoneBeforeDelivery, ::testing::ValuesIn(kGoneCases), CaseName{});

// What a frame shows, reduced to numbers: every draw item's texture bytes and vertices.
uint64_t FrameFingerprint(const DrawList& list) {
    uint64_t hash = 1469598103934665603ULL;
    const auto mix = [&hash](uint64_t value) { hash = (hash ^ value) * 1099511628211ULL; };
    for (const DrawItem& item : list.items) {
        if (item.texture != nullptr) {
            const std::span<const uint8_t> bytes = std::as_const(*item.texture).Bytes();
            for (size_t i = 0; i + 8 <= bytes.size(); i += 8) {
                uint64_t word = 0;
                std::memcpy(&word, bytes.data() + i, 8);
                mix(word);
            }
        }
        for (const DrawVertex& vertex : item.vertices) {
            mix(static_cast<uint64_t>(std::lround(vertex.position.x * 1024.0f)));
            mix(static_cast<uint64_t>(std::lround(vertex.position.y * 1024.0f)));
        }
        mix(item.texture != nullptr ? 1 : 2);
    }
    return hash;
}

// The first frames of a menu visit with `workers` background threads, and which tiles show a
// thumbnail in each.
struct MenuRun {
    std::vector<uint64_t> frames;
    std::vector<std::vector<bool>> shown;
};

MenuRun VisitMenu(StoredPreferences& stored, int workers) {
    CarouselOptions options;
    options.tiles = kTiles;
    options.stored = &stored;
    options.workerThreads = workers;
    CarouselHarness h(options);
    MenuRun run;
    for (int frame = 0; frame < kFramesToShowAll; ++frame) {
        h.Idle();
        run.frames.push_back(FrameFingerprint(h.GetEngine().LastDrawList()));
        std::vector<bool> shown;
        shown.reserve(kTiles);
        for (int i = 0; i < kTiles; ++i) {
            shown.push_back(h.TileImage(i).sprite != nullptr);
        }
        run.shown.push_back(shown);
    }
    return run;
}

TEST_F(ThumbnailDelivery, TwoScriptedRunsShowTheSameFramesWithOneWorkerOrFour) {
    const MenuRun one = VisitMenu(stored, 1);
    const MenuRun four = VisitMenu(stored, 4);

    EXPECT_EQ(one.frames, four.frames);
    EXPECT_EQ(one.shown, four.shown);
    EXPECT_EQ(one.shown.back(), std::vector<bool>(kTiles, true)) << "every thumbnail shown by the last frame";
}

} // namespace
} // namespace quillory::testing
