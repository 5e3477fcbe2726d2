// quillory --export DIR through the real program: after a session paints a colouring page and a
// blank sheet, the export writes each as KEY.png with exactly the pixels of the session's canvas
// dump, the page also as KEY-page.png with its outline over the paint, and nothing else; it starts
// nothing (no window, no data folder made), and a folder it cannot make is one line and status 1.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

using Export = E2eSession;

const std::string kSession = R"(open-board ColoringList3 3
wait 2
click BucketButton
click ColorButton0
tap 640 300
wait 1
canvas page3.png
click HomeButton
wait 3
open-board PaintingList1 -1
wait 30
drag @100,480 @700,150 10
canvas sheet1.png
click HomeButton
wait 3
)";

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Export, WritesEveryStoredPictureWithTheCanvasPixelsAndThePageOverIt) {
    // The sheet's stroke is aimed inside the canvas, and waits out the 0.3 s after the home button's
    // tap in which the board takes a press for the second half of a double tap and paints nothing.
    const ProcessResult painted = RunScriptText(LocateCanvas("1280x720").Aimed(kSession), "1280x720");
    ASSERT_EQ(painted.status, 0) << Printed(painted);
    const PngPicture sheet = ReadPicture("sheet1.png");
    EXPECT_FALSE(AllWhite(sheet)) << "the stroke painted the sheet";
    const ProcessResult exported = Run({"--data-dir", PathOf("data"), "--export", PathOf("backup/pictures")},
                                       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    ASSERT_EQ(exported.status, 0) << Printed(exported);
    EXPECT_EQ(FilesIn(PathOf("backup/pictures")),
              (std::vector<std::string>{"ColoringList3-page.png", "ColoringList3.png", "PaintingList1.png"}));
    EXPECT_EQ(ReadPicture("backup/pictures/ColoringList3.png").rgba, ReadPicture("page3.png").rgba);
    EXPECT_EQ(ReadPicture("backup/pictures/PaintingList1.png").rgba, ReadPicture("sheet1.png").rgba);

    const PngPicture canvas = ReadPicture("page3.png");
    const PngPicture shown = ReadPicture("backup/pictures/ColoringList3-page.png");
    PngPicture page;
    ASSERT_TRUE(ReadPng(std::string(QUILLORY_ASSETS_FOR_TESTS) + "/pages/page03.png", page));
    ASSERT_EQ(shown.rgba.size(), canvas.rgba.size());
    size_t lines = 0;
    size_t red = 0;
    for (size_t i = 0; i < shown.rgba.size(); i += 4) {
        const bool line = page.rgba[i + 3] == 255;
        const std::vector<uint8_t> expected =
            line ? std::vector<uint8_t>{0, 0, 0, 255}
                 : std::vector<uint8_t>(canvas.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                        canvas.rgba.begin() + static_cast<std::ptrdiff_t>(i + 4));
        ASSERT_TRUE(
            std::equal(expected.begin(), expected.end(), shown.rgba.begin() + static_cast<std::ptrdiff_t>(i)))
            << "pixel " << i / 4;
        lines += line ? 1 : 0;
        red += !line && canvas.rgba[i] == 230 && canvas.rgba[i + 1] == 40 ? 1 : 0;
    }
    EXPECT_GT(lines, 10000u) << "the outline is there";
    EXPECT_GT(red, 10000u) << "and so is the fill under it";
    EXPECT_NE(exported.err.find("2 pictures written to " + PathOf("backup/pictures")), std::string::npos)
        << Printed(exported);
}

TEST_F(Export, StartsNothingAndLeavesAMissingDataFolderUnmade) {
    const ProcessResult exported = Run({"--data-dir", PathOf("none"), "--export", PathOf("out")});
    ASSERT_EQ(exported.status, 0) << Printed(exported);
    EXPECT_FALSE(std::filesystem::exists(PathOf("none"))) << "the export made a data folder";
    EXPECT_TRUE(FilesIn(PathOf("out")).empty());
    EXPECT_EQ(exported.err.find("House ads"), std::string::npos) << "the app started: " << exported.err;
}

TEST_F(Export, AFolderThatCannotBeMadeIsOneLineAndStatusOne) {
    std::ofstream(PathOf("file")) << "in the way";
    const ProcessResult exported = Run({"--data-dir", PathOf("data"), "--export", PathOf("file/pictures")});
    EXPECT_EQ(exported.status, 1) << Printed(exported);
    EXPECT_NE(exported.err.find("cannot make the folder " + PathOf("file/pictures")), std::string::npos)
        << Printed(exported);
    EXPECT_EQ(std::count(exported.err.begin(), exported.err.end(), '\n'), 1) << Printed(exported);
}

} // namespace
} // namespace quillory::e2e
