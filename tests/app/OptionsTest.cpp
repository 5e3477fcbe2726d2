// The command line: what each option sets, the defaults that come from the environment, and a
// one-line reason for every command line that is refused.
#include "app/Options.h"

#include <gtest/gtest.h>
#include <map>

#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

// The lookup owns its map: the variables are moved into the closure, so the text pointers it hands
// out stay valid while that lookup lives. A name that isn't in the map gives nullptr, as getenv
// does for an unset variable, which keeps "unset" apart from "set to an empty string".
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> variables) {
    return [variables = std::move(variables)](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
}

// HOME is the only variable these command lines see, so the defaults they get don't depend on the
// machine running the tests.
OptionsResult Parse(std::vector<std::string_view> arguments) {
    return ParseOptions(arguments, FakeEnvironment({{"HOME", "/home/kid"}}));
}

// The size uses two different numbers, 640 and 360, so a width and height stored the wrong way
// round would fail here.
TEST(Options, EveryOptionIsRead) {
    const OptionsResult result =
        Parse({"--headless", "--size", "640x360", "--data-dir", "d", "--seed", "42", "--script", "s.txt"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->display, Display::Headless);
    EXPECT_EQ(result.options->width, 640);
    EXPECT_EQ(result.options->height, 360);
    EXPECT_EQ(result.options->dataFolder, "d");
    EXPECT_EQ(result.options->seed, 42u);
    EXPECT_EQ(result.options->script, "s.txt");
}

// The flags are mixed with an ordinary option because a flag that swallowed the next word would
// lose --headless.
TEST(Options, HelpAndVersionTakeNoValue) {
    const OptionsResult result = Parse({"--version", "--headless", "-h"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_TRUE(result.options->versionAsked);
    EXPECT_TRUE(result.options->helpAsked);
    EXPECT_EQ(result.options->display, Display::Headless) << "--headless is an option, not a value";
}

TEST(Options, ExportTakesAFolderAndIsOffUnlessAsked) {
    const OptionsResult result = Parse({"--export", "backup", "--data-dir", "d"});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->exportFolder, "backup");
    EXPECT_EQ(result.options->dataFolder, "d");
    EXPECT_FALSE(Parse({}).options->exportFolder);
}

// The data folder comes from HOME here, since XDG_DATA_HOME is unset: "/home/kid" plus
// "/.local/share/quillory".
TEST(Options, DefaultsOpenAWindowOfTheUsualSize) {
    const OptionsResult result = Parse({});
    ASSERT_TRUE(result.options) << result.error;
    EXPECT_EQ(result.options->display, Display::Window);
    EXPECT_EQ(result.options->width, 1280);
    EXPECT_EQ(result.options->height, 720);
    EXPECT_EQ(result.options->seed, 1u);
    EXPECT_FALSE(result.options->script);
    EXPECT_FALSE(result.options->helpAsked);
    EXPECT_FALSE(result.options->versionAsked);
    EXPECT_EQ(result.options->dataFolder, "/home/kid/.local/share/quillory");
}

// One environment covers both branches: the absolute XDG_DATA_HOME gets "/quillory" appended,
// while the relative XDG_CACHE_HOME is passed over for HOME plus "/.cache/quillory".
TEST(Options, FoldersFollowTheXdgVariablesWhenAbsolute) {
    const auto environment = FakeEnvironment(
        {{"HOME", "/home/kid"}, {"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "relative"}});
    EXPECT_EQ(DefaultDataFolder(environment), "/xdg/data/quillory");
    EXPECT_EQ(DefaultCacheFolder(environment), "/home/kid/.cache/quillory")
        << "a relative XDG path is ignored";
}

// The arguments are views, not copies. The cases below build them from string literals, which live
// as long as the program, so GoogleTest can copy and keep a case freely; a view of a temporary
// string would dangle.
struct BadLine {
    std::string name;
    std::vector<std::string_view> arguments;
    std::string reason; // part of the one-line error
};
void PrintTo(const BadLine& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"arguments", c.arguments},
                       testing::Field{"reason", c.reason});
}

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

// The reason is searched for inside the error, so the wording around it may change without
// breaking a case.
TEST_P(BadCommandLine, IsRefusedWithAReason) {
    const OptionsResult result = Parse(GetParam().arguments);
    EXPECT_FALSE(result.options);
    EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
    EXPECT_EQ(result.error.find('\n'), std::string::npos) << "one line";
}

// A missing value and an empty one are separate mistakes: "--data-dir" followed by "" has its
// value, but an empty one. Likewise "8x8" is well formed and fails only on the range 16 to 8192,
// while "640x360px" fails on its form, because what follows the height is not ignored.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(BadLine{"unknown_option", {"--fullscreen"}, "unknown option '--fullscreen'"},
                      BadLine{"size_without_value", {"--size"}, "--size wants a value"},
                      BadLine{"size_without_x", {"--size", "640"}, "not '640'"},
                      BadLine{"size_too_small", {"--size", "8x8"}, "16 to 8192"},
                      BadLine{"size_with_junk", {"--size", "640x360px"}, "not '640x360px'"},
                      BadLine{"negative_seed", {"--seed", "-1"}, "--seed wants"},
                      BadLine{"seed_not_a_number", {"--seed", "one"}, "not 'one'"},
                      BadLine{"empty_data_dir", {"--data-dir", ""}, "non-empty"},
                      BadLine{"script_without_file", {"--headless", "--script"}, "--script wants"},
                      BadLine{"export_without_folder", {"--export"}, "--export wants a value"},
                      BadLine{"export_to_nowhere", {"--export", ""}, "non-empty"}),
    testing::CaseName{});

} // namespace
} // namespace quillory
