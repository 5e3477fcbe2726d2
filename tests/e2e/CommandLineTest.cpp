// The quillory program from the outside: exit statuses and messages for bad options, bad script
// lines and missing pictures, the demo it runs without a display, and repeatable headless runs.
#include <gtest/gtest.h>

#include "tests/e2e/E2eSession.h"
#include "tests/support/CasePrinting.h"

namespace quillory::e2e {
namespace {

size_t CountLines(const std::string& text, const std::string& containing) {
    size_t count = 0;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        count += line.find(containing) != std::string::npos ? 1 : 0;
    }
    return count;
}

using CommandLine = E2eSession;

TEST_F(CommandLine, BadScriptLineExitsTwoNamingFileAndLine) {
    const ProcessResult result = RunScriptText("wait 1\n# fine\nfly 3 4\nwait 1\n");
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_NE(result.err.find(PathOf("script.txt") + ":3: unknown command 'fly'"), std::string::npos)
        << Printed(result);
}

TEST_F(CommandLine, MistakeFoundWhileRunningAlsoNamesItsLine) {
    const ProcessResult result = RunScriptText("wait 1\nrelease\n");
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_NE(result.err.find("script.txt:2: the pointer is not down"), std::string::npos) << Printed(result);
}

struct BadOption {
    std::string name;
    std::vector<std::string> arguments;
};
void PrintTo(const BadOption& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"arguments", c.arguments});
}

class BadOptions : public E2eSession, public ::testing::WithParamInterface<BadOption> {};

TEST_P(BadOptions, ExitTwoWithTheUsage) {
    const ProcessResult result = Run(GetParam().arguments);
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_NE(result.err.find("usage: quillory [--headless]"), std::string::npos) << Printed(result);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, BadOptions,
                         ::testing::Values(BadOption{"unknown_option", {"--headless", "--colour"}},
                                           BadOption{"bad_size", {"--headless", "--size", "huge"}},
                                           BadOption{"bad_seed", {"--headless", "--seed", "x1"}},
                                           BadOption{"missing_value", {"--headless", "--script"}}),
                         testing::CaseName{});

TEST_F(CommandLine, MissingAssetExitsOneNamingTheFile) {
    std::filesystem::create_directories(PathOf("no-assets"));
    const std::string script = WriteScript("script.txt", "wait 1\n");
    const ProcessResult result =
        Run({"--headless", "--size", "320x180", "--data-dir", PathOf("data"), "--script", script},
            {{"QUILLORY_ASSETS", PathOf("no-assets")}});
    EXPECT_EQ(result.status, 1) << Printed(result);
    EXPECT_EQ(CountLines(result.err, "missing or unreadable asset: " + PathOf("no-assets") + "/"), 1u)
        << Printed(result);
}

TEST_F(CommandLine, WithoutADisplayTheDemoRunsHeadlessAndSaysWhere) {
    const ProcessResult result = Run({"--size", "320x180", "--data-dir", PathOf("data")},
                                     {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(result.status, 0) << Printed(result);
    EXPECT_EQ(CountLines(result.err, PathOf("data") + "/demo"), 1u) << Printed(result);
    for (const std::string name : {"data/demo/1-blank-sheet.png", "data/demo/2-colouring-page.png"}) {
        const PngPicture shot = ReadPicture(name);
        EXPECT_EQ(shot.width, 320) << name;
        EXPECT_EQ(shot.height, 180) << name;
    }
}

TEST_F(CommandLine, TwoRunsOfOneScriptGiveTheSameScreenshots) {
    const std::string script = "open-board Repeat -1\nwait 1\ndrag 40 60 280 120 9\ntap 200 40\nwait 3\n"
                               "screenshot shot.png\n";
    for (const std::string run : {"first", "second"}) {
        std::filesystem::create_directories(PathOf(run));
        const ProcessResult result = RunScriptText(script, "320x180", run + "/data");
        ASSERT_EQ(result.status, 0) << Printed(result);
        std::filesystem::rename(PathOf("shot.png"), PathOf(run + "/shot.png"));
    }
    // Relative paths are relative to the program's current folder: the test's own.
    EXPECT_EQ(ReadText(PathOf("first/shot.png")), ReadText(PathOf("second/shot.png")));
}

} // namespace
} // namespace quillory::e2e
