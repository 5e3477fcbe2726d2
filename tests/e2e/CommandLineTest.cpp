// The quillory program from the outside: exit statuses and messages for bad options, bad script
// lines, scripts that cannot be read and missing pictures, the bounds it keeps on endless input and
// full files, the version, the demo it runs without a display, and repeatable headless runs.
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

struct UnreadableScript {
    std::string name;
    std::string path;   // in the test's folder
    std::string reason; // the system's
};

void PrintTo(const UnreadableScript& c, std::ostream* out) {
    *out << c.name;
}

class UnreadableScripts : public E2eSession, public ::testing::WithParamInterface<UnreadableScript> {};

TEST_P(UnreadableScripts, ExitOneWithOneLineSayingWhy) {
    std::filesystem::create_directories(PathOf("a-folder"));
    WriteScript("a-file", "wait 1\n");
    const std::string script = PathOf(GetParam().path);
    const ProcessResult result =
        Run({"--headless", "--size", "320x180", "--data-dir", PathOf("data"), "--script", script});
    EXPECT_EQ(result.status, 1) << Printed(result);
    EXPECT_EQ(result.err, "quillory: cannot read the script " + script + ": " + GetParam().reason + "\n")
        << Printed(result);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, UnreadableScripts,
    ::testing::Values(UnreadableScript{"Folder", "a-folder", "Is a directory"},
                      UnreadableScript{"Missing", "no-such-script.txt", "No such file or directory"},
                      UnreadableScript{"UnderAFile", "a-file/script.txt", "Not a directory"}),
    testing::CaseName{});

// An endless input without a line end (the old reader took all memory on it): read no further than
// the line limit, named at line 1, at once and in little memory.
TEST_F(CommandLine, AnEndlessLineEndsTheRunAtItsFirstLine) {
    Bounds bounds;
    bounds.timeoutSeconds = 60.0; // a reader that never stops fails here instead of hanging the suite
    const ProcessResult result = RunBounded(
        {"--headless", "--size", "320x180", "--data-dir", PathOf("data"), "--script", "/dev/zero"}, bounds);
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.status, 2) << Printed(result);
    EXPECT_EQ(CountLines(result.err, "/dev/zero:1: the line is longer than 4096 characters"), 1u)
        << Printed(result);
    // A run that opens the menu takes a few tens of MB (more under the sanitizers); the old reader
    // grew by gigabytes.
    EXPECT_LT(result.peakKilobytes, 400 * 1024) << "peak resident size in KB";
}

// With SIGXFSZ left at its default, the first write past the limit would end the program without
// a word; ignored, it is a write that fails and is reported like any other. A second of sound is
// 176 KB; the limit leaves room for the messages, which go to a file too.
TEST_F(CommandLine, AFileSizeLimitGivesAWriteErrorNotASignal) {
    const std::string script = WriteScript("script.txt", "wait 60\nsound heard.wav\n");
    Bounds bounds;
    bounds.limits[RLIMIT_FSIZE] = size_t{16} * 1024; // bytes
    const ProcessResult result = RunBounded(
        {"--headless", "--size", "320x180", "--data-dir", PathOf("data"), "--script", script}, bounds);
    EXPECT_EQ(result.status, 1) << Printed(result);
    EXPECT_EQ(CountLines(result.err, "script.txt:2: cannot write sound: heard.wav"), 1u) << Printed(result);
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

TEST_F(CommandLine, AssetVariableNamingNoFolderExitsOneBeforeAnythingStarts) {
    const std::string script = WriteScript("script.txt", "wait 1\n");
    const ProcessResult result = Run({"--headless", "--data-dir", PathOf("data"), "--script", script},
                                     {{"QUILLORY_ASSETS", PathOf("gone")}});
    EXPECT_EQ(result.status, 1) << Printed(result);
    EXPECT_EQ(result.err, "quillory: QUILLORY_ASSETS names " + PathOf("gone") + ", which is not a folder\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("data"))) << "no data folder for a run that cannot start";
}

TEST_F(CommandLine, VersionPrintsTheProjectVersionAndStartsNothing) {
    const ProcessResult result = Run({"--headless", "--version", "--data-dir", PathOf("data")});
    EXPECT_EQ(result.status, 0) << Printed(result);
    EXPECT_EQ(result.err, "");
    const std::string head = "quillory " QUILLORY_VERSION_FOR_TESTS;
    ASSERT_TRUE(result.out.starts_with(head)) << Printed(result);
    // The line ends there, or the commit follows in brackets as one word.
    const std::string rest = result.out.substr(head.size());
    const bool commit = rest.starts_with(" (") && rest.ends_with(")\n") && rest.size() > 4 &&
                        rest.find_first_of(" ()", 2) == rest.size() - 2;
    EXPECT_TRUE(rest == "\n" || commit) << rest;
    EXPECT_FALSE(std::filesystem::exists(PathOf("data"))) << "a version query starts no session";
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
    // A stroke and a dab aimed inside the canvas: on the small screen the toolbars lie above it.
    const std::string script =
        LocateCanvas("320x180").Aimed("open-board Repeat -1\nwait 1\ncanvas blank.png\n"
                                      "drag @100,500 @900,250 9\ncanvas stroke.png\n"
                                      "tap @700,450\nwait 3\ncanvas dab.png\n"
                                      "screenshot shot.png\n");
    for (const std::string run : {"first", "second"}) {
        std::filesystem::create_directories(PathOf(run));
        const ProcessResult result = RunScriptText(script, "320x180", run + "/data");
        ASSERT_EQ(result.status, 0) << Printed(result);
        std::filesystem::rename(PathOf("shot.png"), PathOf(run + "/shot.png"));
    }
    const PngPicture stroke = ReadPicture("stroke.png");
    EXPECT_NE(stroke.rgba, ReadPicture("blank.png").rgba) << "the stroke painted";
    EXPECT_NE(ReadPicture("dab.png").rgba, stroke.rgba) << "the tap painted";
    // Relative paths are relative to the program's current folder: the test's own.
    EXPECT_EQ(ReadText(PathOf("first/shot.png")), ReadText(PathOf("second/shot.png")));
}

} // namespace
} // namespace quillory::e2e
