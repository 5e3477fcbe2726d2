// The level check run as CI runs it, on small trees laid out like the project's with the project's
// own table of levels: a planted include against the table must fail with its file and line.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Each test builds a small source tree in the temporary folder, runs the check on it as a separate
// process, and judges it by exit status and printed text. The fixture puts the real table and two
// lawful files in place, and a test then writes its own files on top. The parameterised test takes
// one planted file per case and expects either one exact line or a clean pass. The last test does
// without the fixture, because it needs a tree with no table.
struct Planted {
    const char* name;
    const char* file;     // below the tree's root
    const char* contents; // the include is on line 2
    const char* expected; // the line the check must print; empty: the tree must pass
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Planted;
// without it a failing case would be shown as raw bytes.
void PrintTo(const Planted& planted, std::ostream* out) {
    *out << planted.name << " (" << planted.file << ")";
}

struct Outcome {
    // Stays -1 when the command could not be started, a value no exit code can equal.
    int status = -1;
    std::string output;
};

Outcome RunCheck(const fs::path& root) {
    // The quotes keep a root with spaces as one argument. The check prints its errors to stderr,
    // which popen does not capture, hence the redirection.
    const std::string command = std::string(QUILLORY_LEVEL_CHECK) + " '" + root.string() + "' 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr) {
        outcome.output += buffer;
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so it has to be unpacked; a process ended by
    // a signal has no exit code and counts as -1.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

class PlantedTree : public testing::TestWithParam<Planted> {
protected:
    void SetUp() override {
        // The process id and test name keep parallel runs apart. A parameterised test's name
        // contains a slash, as in "TheCheckNamesEveryIncludeAgainstTheLevels/Sideways", so the
        // root is then a folder within a folder.
        root_ = fs::temp_directory_path() / ("quillory-levels-" + std::to_string(getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run with the same process id may have left, since copy_file
        // throws when its target exists.
        fs::remove_all(root_);
        fs::create_directories(root_ / "docs");
        fs::copy_file(QUILLORY_LEVELS_FILE, root_ / "docs" / "levels.txt");
        // A lawful file in every tree, so a pass is not a pass over nothing.
        Write("board/Board.cpp",
              "#include \"board/Board.h\"\n#include \"pixels/Dab.h\"\n#include <vector>\n");
        // These includes would break the rules elsewhere; the check skips the top-level tests
        // folder, so this file is neither reported nor counted.
        Write("tests/board/Any.cpp", "#include \"shell/Anything.h\"\n#include <SDL.h>\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void Write(const std::string& file, const std::string& contents) const {
        fs::create_directories((root_ / file).parent_path());
        // Opening the stream truncates, so writing the same file again replaces it.
        std::ofstream(root_ / file) << contents;
    }

    fs::path root_;
};

TEST_P(PlantedTree, TheCheckNamesEveryIncludeAgainstTheLevels) {
    const Planted& planted = GetParam();
    Write(planted.file, planted.contents);
    const Outcome outcome = RunCheck(root_);
    if (std::string(planted.expected).empty()) {
        EXPECT_EQ(outcome.status, 0) << outcome.output;
        // The two are board/Board.cpp and the planted file, so the count also proves that the
        // planted file was visited.
        EXPECT_NE(outcome.output.find("levels hold: 2 files checked"), std::string::npos) << outcome.output;
    } else {
        EXPECT_EQ(outcome.status, 1) << outcome.output;
        // The newline pins the end of the message, so a longer folder or library name with the
        // same beginning does not match.
        EXPECT_NE(outcome.output.find(std::string(planted.expected) + "\n"), std::string::npos)
            << "expected: " << planted.expected << "\nprinted:\n"
            << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Includes, PlantedTree,
    testing::Values(
        Planted{"Sideways", "board/Sound.cpp", "// plays a click\n#include \"shell/MusicController.h\"\n",
                "board/Sound.cpp:2: board may not include shell"},
        Planted{"Upward", "pixels/Dab.h", "#pragma once\n#include \"board/ColoringBookManager.h\"\n",
                "pixels/Dab.h:2: pixels may not include board"},
        Planted{"EngineIntoTheApp", "engine/Frame.cpp",
                "#include <vector>\n#include \"scenes/PaintScene.h\"\n",
                "engine/Frame.cpp:2: engine may not include scenes"},
        Planted{"BackendSideways", "backend/devices/Gallery.cpp",
                "#include \"platform/Gallery.h\"\n#include \"backend/sdl/SdlWindow.h\"\n",
                "backend/devices/Gallery.cpp:2: backend/devices may not include backend/sdl"},
        Planted{"LibraryOutsideItsBackend", "engine/Texture.cpp", "#include <vector>\n#  include <SDL.h>\n",
                "engine/Texture.cpp:2: engine may not include SDL"},
        Planted{"CodecInTheBoard", "board/Save.cpp", "#include <string>\n#include <zstd.h>\n",
                "board/Save.cpp:2: board may not include zstd"},
        Planted{"BesideItselfByARelativePath", "pixels/Fill.cpp", "\n#include \"../shell/Splash.h\"\n",
                "pixels/Fill.cpp:2: pixels may not include shell"},
        Planted{"AFolderOfNoLevel", "gadgets/Widget.cpp", "#include <string>\n",
                "gadgets/Widget.cpp:1: gadgets is in no level of the table"},
        Planted{"TestsAreNoLevelsHeaders", "scenes/Probe.cpp", "\n#include \"tests/support/TestScene.h\"\n",
                "scenes/Probe.cpp:2: scenes may not include tests"},
        Planted{"LawfulDownwardIncludes", "backend/headless/Session.cpp",
                "#include \"backend/headless/Session.h\"\n#include \"backend/sdl/OffscreenDrawer.h\"\n"
                "#include \"engine/Engine.h\"\n#include \"Beside.h\"\n",
                ""}),
    [](const testing::TestParamInfo<Planted>& param) { return std::string(param.param.name); });

TEST_F(PlantedTree, TheArchitectureDocumentMustQuoteEveryRow) {
    std::ifstream table(QUILLORY_LEVELS_FILE);
    std::string document = "# Architecture\n\n```\n";
    std::string dropped;
    for (std::string line; std::getline(table, line);) {
        // The space after the name keeps out rows whose level name merely begins with "board".
        if (line.rfind("board ", 0) == 0) {
            dropped = line;
        } else if (!line.empty() && line[0] != '#') {
            document += line + "\n";
        }
    }
    // An empty `dropped` would leave the first document complete and the test without a subject.
    ASSERT_FALSE(dropped.empty()) << "the table has no row for the board";
    Write("docs/ARCHITECTURE.md", document + "```\n");
    Outcome outcome = RunCheck(root_);
    EXPECT_EQ(outcome.status, 1) << outcome.output;
    EXPECT_NE(outcome.output.find("does not quote the levels row \"" + dropped + "\""), std::string::npos)
        << outcome.output;

    Write("docs/ARCHITECTURE.md", document + dropped + "\n```\n");
    outcome = RunCheck(root_);
    EXPECT_EQ(outcome.status, 0) << outcome.output;
}

TEST(LevelCheck, AMissingTableIsAnErrorNotAPass) {
    const fs::path root = fs::temp_directory_path() / ("quillory-levels-empty-" + std::to_string(getpid()));
    fs::create_directories(root);
    const Outcome outcome = RunCheck(root);
    fs::remove_all(root);
    // Status 2 means the check could not run, as distinct from 1 for includes against the table;
    // here docs/levels.txt cannot be opened.
    EXPECT_EQ(outcome.status, 2) << outcome.output;
}

} // namespace
