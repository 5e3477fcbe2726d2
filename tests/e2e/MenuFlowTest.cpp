// The whole app as a child meets it, through the real program: the splash, the menu, the colouring
// panel flung to the fourth page, that page opened and coloured, home; the menu then shows the
// fourth tile centred with its new thumbnail, and so does a fresh start on the same data folder.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

// Red pixels (the palette's first colour) inside the centred tile of a 1280 x 720 menu shot.
int RedInCentredTile(const PngPicture& shot) {
    int red = 0;
    for (int y = 200; y < 500; ++y) {     // rows counted from the bottom
        for (int x = 360; x < 920; ++x) { // the centred tile spans about 333 .. 947
            const uint8_t* p = &shot.rgba[(static_cast<size_t>(y) * static_cast<size_t>(shot.width) +
                                           static_cast<size_t>(x)) *
                                          4];
            red += p[0] > 200 && p[1] < 80 && p[2] < 80 ? 1 : 0;
        }
    }
    return red;
}

using MenuFlow = E2eSession;

TEST_F(MenuFlow, TheFourthPageComesBackCentredWithItsThumbnail) {
    const std::string session = R"(# The splash gives way to the menu after half a second.
wait 40
screenshot menu.png
click ColoringMenuButton
wait 20
fling 1200 330 100 330 2
wait 120
screenshot flung.png
locate ColoringTile3
click ColoringTile3
wait 3
canvas opened.png
click BucketButton
click ColorButton0
tap 750 330
click HomeButton
wait 60
screenshot home.png
)";
    const ProcessResult first = RunScriptText(session, "1280x720");
    ASSERT_EQ(first.status, 0) << Printed(first);
    // `click` taps a tile wherever it is, even off the screen: the fling must have centred it.
    const std::optional<Located> flung = FindLocated(first.out, "ColoringTile3");
    ASSERT_TRUE(flung.has_value()) << first.out;
    EXPECT_NEAR(flung->x + flung->width * 0.5, 640.0, 1.0) << "the fling glides to the fourth page";
    EXPECT_EQ(ReadPicture("opened.png").width, 1024) << "the tile opened the board on its page";
    EXPECT_EQ(RedInCentredTile(ReadPicture("flung.png")), 0) << "nothing painted yet";
    const int red = RedInCentredTile(ReadPicture("home.png"));
    EXPECT_GT(red, 2000) << "the centred tile shows the fourth page's new red fill";

    const ProcessResult again =
        RunScriptText("wait 40\nclick ColoringMenuButton\nwait 30\nscreenshot again.png\n", "1280x720");
    ASSERT_EQ(again.status, 0) << Printed(again);
    const int tolerance = red / 50; // 2 % of the red pixels, whole pixels
    EXPECT_NEAR(RedInCentredTile(ReadPicture("again.png")), red, tolerance)
        << "a fresh start remembers the tile and its thumbnail";
}

// On a tall screen each panel's carousel follows the width: the centred tile takes most of it and
// a part of each neighbour shows at either side, so a child sees there is more to swipe to.
struct TallPanelCase {
    const char* name;
    const char* size;
    int width;
    const char* panel;
};

void PrintTo(const TallPanelCase& c, std::ostream* out) {
    *out << c.name;
}

class TallMenu : public E2eSession, public ::testing::WithParamInterface<TallPanelCase> {};

TEST_P(TallMenu, TheCentredTileFillsTheWidthAndBothNeighboursShow) {
    const TallPanelCase& c = GetParam();
    const std::string panel = c.panel;
    const ProcessResult result = RunScriptText(
        "wait 40\nclick " + panel + "MenuButton\nwait 30\nclick " + panel + "Forward\nwait 60\n" + "locate " +
            panel + "Tile0\nlocate " + panel + "Tile1\nlocate " + panel + "Tile2\n",
        c.size);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const std::optional<Located> before = FindLocated(result.out, panel + "Tile0");
    const std::optional<Located> centred = FindLocated(result.out, panel + "Tile1");
    const std::optional<Located> after = FindLocated(result.out, panel + "Tile2");
    ASSERT_TRUE(before && centred && after) << result.out;
    const double width = c.width;
    EXPECT_GE(centred->width, 0.7 * width);
    EXPECT_GE(centred->x, 0.0);
    EXPECT_LE(centred->x + centred->width, width);
    // A neighbour shows in part: a real strip of it inside the screen, never the whole.
    EXPECT_GE(before->x + before->width, 0.05 * width) << "the previous tile";
    EXPECT_LT(before->x, 0.0);
    EXPECT_LE(after->x, 0.95 * width) << "the next tile";
    EXPECT_GT(after->x + after->width, width);
}

INSTANTIATE_TEST_SUITE_P(Portrait, TallMenu,
                         ::testing::Values(TallPanelCase{"ColoringOnATablet", "800x1280", 800, "Coloring"},
                                           TallPanelCase{"PaintingOnATablet", "800x1280", 800, "Painting"},
                                           TallPanelCase{"ColoringOnAPhone", "720x1280", 720, "Coloring"},
                                           TallPanelCase{"PaintingOnAPhone", "720x1280", 720, "Painting"}),
                         [](const ::testing::TestParamInfo<TallPanelCase>& c) {
                             return std::string(c.param.name);
                         });

// Turned to portrait, the menu and its panel cover the new screen and every control stays on it.
TEST_F(MenuFlow, AfterATurnTheMenuCoversTheScreenAndItsControlsStayOnIt) {
    const ProcessResult result =
        RunScriptText("wait 40\nresize 720 1280\nlocate Background\n"
                      "locate ColoringMenuButton\nlocate PaintingMenuButton\n"
                      "click ColoringMenuButton\nwait 30\nlocate ColoringPanel\n"
                      "locate ColoringForward\nlocate ColoringBackward\nlocate BackButton\n",
                      "1280x720");
    ASSERT_EQ(result.status, 0) << Printed(result);
    for (const char* whole : {"Background", "ColoringPanel"}) {
        const std::optional<Located> rect = FindLocated(result.out, whole);
        ASSERT_TRUE(rect.has_value()) << whole << "\n" << result.out;
        EXPECT_EQ(rect->x, 0.0) << whole;
        EXPECT_EQ(rect->y, 0.0) << whole;
        EXPECT_EQ(rect->width, 720.0) << whole;
        EXPECT_EQ(rect->height, 1280.0) << whole;
    }
    for (const char* control :
         {"ColoringMenuButton", "PaintingMenuButton", "ColoringForward", "ColoringBackward", "BackButton"}) {
        const std::optional<Located> rect = FindLocated(result.out, control);
        ASSERT_TRUE(rect.has_value()) << control << "\n" << result.out;
        EXPECT_GE(rect->x, 0.0) << control;
        EXPECT_GE(rect->y, 0.0) << control;
        EXPECT_LE(rect->x + rect->width, 720.0) << control;
        EXPECT_LE(rect->y + rect->height, 1280.0) << control;
    }
}

// A turn or a resize lays the open panel out as if the app had started at the new size, and the
// tile the child had stepped to stays the centred one.
struct TurnCase {
    const char* name;
    const char* from;
    const char* to;
    const char* toWidth;
    const char* toHeight;
    friend void PrintTo(const TurnCase& turn, std::ostream* os) { *os << turn.name; }
};

class MenuTurn : public E2eSession, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(MenuTurn, LaysThePanelOutAsIfStartedAtTheNewSize) {
    const TurnCase& turn = GetParam();
    const std::vector<std::string> names = {
        "Logo",          "ColoringMenuButton", "PaintingMenuButton", "RateButton",      "ParentsButton",
        "BackButton",    "ColoringTitle",      "ColoringShelf",      "ColoringForward", "ColoringBackward",
        "ColoringTile0", "ColoringTile1",      "ColoringTile2",      "ColoringOutline1"};
    std::string locates;
    for (const std::string& name : names) {
        locates += "locate " + name + "\n";
    }
    const std::string opened =
        "wait 40\nclick ColoringMenuButton\nwait 30\nclick ColoringForward\nwait 150\n"; // the glide settled
    const ProcessResult turned = RunScriptText(
        opened + "resize " + turn.toWidth + " " + turn.toHeight + "\nwait 30\n" + locates, turn.from);
    ASSERT_EQ(turned.status, 0) << Printed(turned);
    const ProcessResult fresh = RunScriptText(opened + locates, turn.to);
    ASSERT_EQ(fresh.status, 0) << Printed(fresh);
    for (const std::string& name : names) {
        const std::optional<Located> got = FindLocated(turned.out, name);
        const std::optional<Located> want = FindLocated(fresh.out, name);
        ASSERT_TRUE(got.has_value() && want.has_value()) << name << "\n" << turned.out << fresh.out;
        EXPECT_NEAR(got->x, want->x, 0.5) << name;
        EXPECT_NEAR(got->y, want->y, 0.5) << name;
        EXPECT_NEAR(got->width, want->width, 0.5) << name;
        EXPECT_NEAR(got->height, want->height, 0.5) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, MenuTurn,
                         ::testing::Values(TurnCase{"ToPortrait", "1280x720", "720x1280", "720", "1280"},
                                           TurnCase{"ToLandscape", "800x1280", "1280x720", "1280", "720"},
                                           TurnCase{"ToATablet", "1280x720", "2048x1536", "2048", "1536"}),
                         [](const ::testing::TestParamInfo<TurnCase>& c) {
                             return std::string(c.param.name);
                         });

// On every screen shape a tap on the centred tile of either panel opens the board on it.
struct OpenCase {
    const char* name;
    const char* size;
    const char* panel;
    friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class MenuOpen : public E2eSession, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(MenuOpen, TheCentredTileOpensTheBoard) {
    const std::string panel = GetParam().panel;
    const ProcessResult result = RunScriptText("wait 40\nclick " + panel + "MenuButton\nwait 60\nclick " +
                                                   panel + "Tile0\nwait 10\nlocate canvas\n",
                                               GetParam().size);
    ASSERT_EQ(result.status, 0) << Printed(result);
    EXPECT_TRUE(FindLocated(result.out, "canvas").has_value()) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuOpen,
                         ::testing::Values(OpenCase{"SheetOnATablet", "1024x768", "Painting"},
                                           OpenCase{"PageOnATablet", "1024x768", "Coloring"},
                                           OpenCase{"SheetOnABigTablet", "2048x1536", "Painting"},
                                           OpenCase{"SheetInPortrait", "800x1280", "Painting"},
                                           OpenCase{"SheetOnAPhone", "800x480", "Painting"},
                                           OpenCase{"SheetUltraWide", "2560x1080", "Painting"}),
                         [](const ::testing::TestParamInfo<OpenCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
} // namespace quillory::e2e
