// Opening a picture: the click, the remembered tile, the hand-over to the board and the board scene.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/ColoringBookManager.h"
#include "shell/MusicController.h"
#include "tests/browser/CarouselHarness.h"
#include "tests/support/CasePrinting.h"

namespace quillory::testing {
namespace {

using Probe = ScrollListManagerProbe;

struct OpenCase {
    const char* name;
    ListClass listClass;
    TileKind tileKind;
    std::string prefix;
    int index;
    // The tile's own index when it carries an outline child, and -1 for a blank sheet whatever its
    // index.
    int expectedMaskTexIndex;
    // The list's prefix followed directly by the tile index, which keeps pictures of different
    // lists apart.
    std::string expectedId;
};
void PrintTo(const OpenCase& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"prefix", c.prefix}, testing::Field{"index", c.index},
                       testing::Field{"expectedMaskTexIndex", c.expectedMaskTexIndex},
                       testing::Field{"expectedId", c.expectedId});
}

class OpenPicture : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenPicture, HandsThePictureToTheBoard) {
    const OpenCase& c = GetParam();
    CarouselOptions options;
    options.listClass = c.listClass;
    options.tileKind = c.tileKind;
    options.prefix = c.prefix;
    // Thirteen tiles make index 12 the last valid one, so a two-digit id is covered too.
    options.tiles = 13;
    CarouselHarness h(options);
    h.Idle();

    h.List().LoadGame(c.index);
    EXPECT_EQ(ColoringBookManager::maskTexIndex, c.expectedMaskTexIndex);
    EXPECT_EQ(ColoringBookManager::ID, c.expectedId);
    EXPECT_THAT(h.GetAudio().played, ::testing::ElementsAre("click"));
    // Asserted before the lookup below, because operator[] would insert a missing key and hide
    // that nothing had been stored.
    ASSERT_EQ(h.Stored().entries.count(c.prefix), 1U) << "the tile is remembered in storage at once";
    EXPECT_EQ(std::get<int>(h.Stored().entries[c.prefix]), c.index);
    // The statics and the store are checked before this frame and the active scene after it, so
    // the hand-over must be complete before the board scene can be built.
    h.Idle();
    EXPECT_EQ(h.GetEngine().GetServices().scenes->ActiveSceneName(), "PaintScene");
}

INSTANTIATE_TEST_SUITE_P(LoadGame, OpenPicture,
                         ::testing::Values(OpenCase{"OutlinedTile3", ListClass::Carousel, TileKind::Outlined,
                                                    "ColoringList", 3, 3, "ColoringList3"},
                                           OpenCase{"OutlinedTile12", ListClass::Carousel, TileKind::Outlined,
                                                    "ColoringList", 12, 12, "ColoringList12"},
                                           OpenCase{"BlankSheet5", ListClass::Carousel, TileKind::Blank,
                                                    "ColoringList", 5, -1, "ColoringList5"},
                                           OpenCase{"VariantBlankSheet2", ListClass::Variant, TileKind::Blank,
                                                    "PaintingList", 2, -1, "PaintingList2"},
                                           OpenCase{"VariantTile0", ListClass::Variant, TileKind::Blank,
                                                    "PaintingList", 0, -1, "PaintingList0"}),
                         CaseName{});

TEST(LoadGame, TheNextVisitStartsAtTheOpenedTile) {
    CarouselOptions options;
    options.tileKind = TileKind::Blank;
    options.tiles = 8;
    CarouselHarness h(options);
    h.List().LoadGame(5);
    h.Idle();
    h.Reload();

    // No frame has run since Reload, so this checks the set-up alone. Tile 5 of eight rests at
    // (3.5 - 5) * 462 = -693. The harness's own store survives the reload and supplies the 5.
    EXPECT_EQ(Probe::Current(h.List()), 5);
    EXPECT_FLOAT_EQ(h.Along(), Probe::SnapPositions(h.List())[5]);
}

TEST(LoadGame, WithoutASoundControllerItStillOpens) {
    CarouselHarness h;
    h.Idle();
    SceneObject* music = h.GetEngine().GetServices().scenes->FindObject("MusicController");
    ASSERT_NE(music, nullptr);
    music->Destroy();
    // Destroy alone is not enough here: the frame lets the object go, and the assertion below
    // makes sure that LoadGame really meets a null USE.
    h.Idle(); // freed: the single instance is gone
    ASSERT_EQ(MusicController::USE, nullptr);

    h.List().LoadGame(1);
    h.Idle();
    // The missing controller costs only the click sound; the scene change still has to happen.
    EXPECT_TRUE(h.GetAudio().played.empty());
    EXPECT_EQ(h.GetEngine().GetServices().scenes->ActiveSceneName(), "PaintScene");
}

} // namespace
} // namespace quillory::testing
