// Whole frames of the real program compared byte for byte with reviewed PNGs in tests/golden: the
// board on a colouring page and the menu, each on a landscape, a 4:3 and a portrait screen, so a
// change of layout shows up as a picture to look at. On a mismatch the frame is written beside
// the test program (golden-failures/). To regenerate after a reviewed change:
//   QUILLORY_UPDATE_GOLDEN=1 <build>/tests/e2e/quillory_e2e_tests --gtest_filter='Scenes/SceneGolden*'
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "tests/e2e/E2eSession.h"

namespace quillory::e2e {
namespace {

struct SceneCase {
    const char* name; // the golden picture's file name, without .png
    const char* size;
    const char* script;
};

void PrintTo(const SceneCase& c, std::ostream* out) {
    *out << c.name;
}

// The splash gives way to the menu after half a second; the board shows its page at once.
constexpr const char* kMenu = "wait 40\n";
constexpr const char* kBoard = "open-board GoldenBoard 0\nwait 2\n";

class SceneGolden : public E2eSession, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneGolden, MatchesReviewedPicture) {
    const SceneCase& c = GetParam();
    const ProcessResult result = RunScriptText(std::string(c.script) + "screenshot frame.png\n", c.size);
    ASSERT_EQ(result.status, 0) << Printed(result);
    const std::string golden = std::string(QUILLORY_GOLDEN_DIR) + "/" + c.name + ".png";
    if (std::getenv("QUILLORY_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(PathOf("frame.png"), golden,
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "wrote " << golden;
    }
    PngPicture expected;
    const PngResult read = ReadPng(golden, expected);
    ASSERT_TRUE(read) << read.message << " (regenerate with QUILLORY_UPDATE_GOLDEN=1)";
    const PngPicture actual = ReadPicture("frame.png");
    ASSERT_EQ(actual.width, expected.width);
    ASSERT_EQ(actual.height, expected.height);
    if (actual.rgba != expected.rgba) {
        const std::string failures = QUILLORY_GOLDEN_FAILURES;
        std::filesystem::create_directories(failures);
        const std::string written = failures + "/" + c.name + ".actual.png";
        std::filesystem::copy_file(PathOf("frame.png"), written,
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "frame differs from " << golden << "; see " << written;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneGolden,
                         ::testing::Values(SceneCase{"board_landscape", "640x360", kBoard},
                                           SceneCase{"board_four_three", "640x480", kBoard},
                                           SceneCase{"board_portrait", "360x640", kBoard},
                                           SceneCase{"menu_landscape", "640x360", kMenu},
                                           SceneCase{"menu_four_three", "640x480", kMenu},
                                           SceneCase{"menu_portrait", "360x640", kMenu}),
                         [](const ::testing::TestParamInfo<SceneCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
} // namespace quillory::e2e
