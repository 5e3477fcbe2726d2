// The parents' check through the real program: the rate button leaves nothing open without
// pass-gate and opens the store page with it, and the parents' corner's Save all pictures writes
// each painted picture, as the screen shows it, into the pictures folder.
#include <array>
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

using ParentsFlow = E2eSession;

constexpr const char* kStorePage = "Not opening market://details?id=app.quillory.coloringbook (headless)";

TEST_F(ParentsFlow, TheStarOpensTheStorePageOnlyPastTheParentsCheck) {
    const ProcessResult tapped =
        RunScriptText("wait 40\nclick RateButton\nwait 30\nclick GateCloseButton\nwait 5\n");
    ASSERT_EQ(tapped.status, 0) << Printed(tapped);
    EXPECT_EQ(tapped.err.find(kStorePage), std::string::npos) << Printed(tapped);
    const ProcessResult passed = RunScriptText("wait 40\nclick RateButton\nwait 2\npass-gate\nwait 2\n");
    ASSERT_EQ(passed.status, 0) << Printed(passed);
    EXPECT_NE(passed.err.find(kStorePage), std::string::npos) << Printed(passed);
}

TEST_F(ParentsFlow, PassGateWithNoCheckOpenIsAScriptMistake) {
    const ProcessResult result = RunScriptText("wait 40\npass-gate\n");
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_NE(result.err.find("script.txt:2: no parents' check is open"), std::string::npos)
        << Printed(result);
}

TEST_F(ParentsFlow, SaveAllPicturesWritesThePaintedPageIntoThePicturesFolder) {
    std::filesystem::create_directories(PathOf("home/Pictures"));
    // The fill is aimed at the cat's head through where the canvas shows.
    const std::string script =
        WriteScript("script.txt", LocateCanvas("1280x720").Aimed(R"(open-board ColoringList0 0
wait 2
click BucketButton
click ColorButton1
tap @424,367
canvas painted.png
click HomeButton
wait 45
click BackButton
click ParentsButton
pass-gate
click ParentsSaveButton
wait 2
)"));
    const ProcessResult result =
        Run({"--headless", "--size", "1280x720", "--data-dir", PathOf("data"), "--script", script},
            {{"HOME", PathOf("home")}, {"XDG_PICTURES_DIR", std::nullopt}});
    ASSERT_EQ(result.status, 0) << Printed(result);
    const PngPicture saved = ReadPicture("home/Pictures/Quillory/ColoringList0.png");
    const PngPicture painted = ReadPicture("painted.png");
    EXPECT_FALSE(AllWhite(painted)) << "the fill painted the page";
    ASSERT_EQ(saved.rgba.size(), painted.rgba.size());
    PngPicture page;
    ASSERT_TRUE(ReadPng(std::string(QUILLORY_ASSETS_FOR_TESTS) + "/pages/page00.png", page));
    constexpr std::array<uint8_t, 4> kLine{0, 0, 0, 255};
    size_t differing = 0;
    for (size_t i = 0; i < saved.rgba.size(); i += 4) {
        const bool line = page.rgba[i + 3] == 255;
        const uint8_t* expected = line ? kLine.data() : &painted.rgba[i];
        differing +=
            std::equal(expected, expected + 4, saved.rgba.begin() + static_cast<std::ptrdiff_t>(i)) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0u) << "the saved picture is the painted one with its outline over it";
}

} // namespace
} // namespace quillory::e2e
