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
fling 900 330 650 330 6
wait 120
screenshot flung.png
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

} // namespace
} // namespace quillory::e2e
