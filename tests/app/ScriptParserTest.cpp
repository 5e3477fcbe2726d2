// Session scripts against the real command table: what a good script turns into, and the line
// number and reason given for every kind of mistake.
#include "app/ScriptParser.h"

#include <gtest/gtest.h>

#include "app/ScriptCommands.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

ParsedScript Parse(std::string_view text) {
    return ParseScript(text, SessionCommands());
}

TEST(ScriptParser, ReadsCommandsAndSkipsCommentsAndBlankLines) {
    const ParsedScript script = Parse("# a comment\n"
                                      "\n"
                                      "  wait 3\r\n"
                                      "drag 1.5 2 30 40.25 4\n"
                                      "   # indented comment\n"
                                      "click Undo Button\n"
                                      "open-board ColoringList3 -1\n"
                                      "screenshot shots/one two.png");
    ASSERT_FALSE(script.problem) << script.problem->message;
    ASSERT_EQ(script.lines.size(), 5u);
    EXPECT_EQ(script.lines[0].number, 3);
    EXPECT_EQ(script.lines[0].command->name, "wait");
    EXPECT_EQ(script.lines[0].args[0].integer, 3);
    EXPECT_EQ(script.lines[1].args[0].number, 1.5);
    EXPECT_EQ(script.lines[1].args[3].number, 40.25);
    EXPECT_EQ(script.lines[1].args[4].integer, 4);
    EXPECT_EQ(script.lines[2].args[0].text, "Undo Button") << "a name may hold spaces";
    EXPECT_EQ(script.lines[3].args[0].text, "ColoringList3");
    EXPECT_EQ(script.lines[3].args[1].integer, -1);
    EXPECT_EQ(script.lines[4].number, 8);
    EXPECT_EQ(script.lines[4].args[0].text, "shots/one two.png");
}

struct Mistake {
    std::string name;
    std::string script;
    int line;
    std::string reason;
};
void PrintTo(const Mistake& c, std::ostream* out) {
    testing::PrintCase(out, c.name, testing::Field{"script", c.script}, testing::Field{"line", c.line},
                       testing::Field{"reason", c.reason});
}

class ScriptMistake : public ::testing::TestWithParam<Mistake> {};

TEST_P(ScriptMistake, NamesTheLineAndWhatIsWrong) {
    const ParsedScript script = Parse(GetParam().script);
    ASSERT_TRUE(script.problem);
    EXPECT_EQ(script.problem->line, GetParam().line);
    EXPECT_NE(script.problem->message.find(GetParam().reason), std::string::npos) << script.problem->message;
    EXPECT_TRUE(script.lines.empty()) << "nothing runs from a script with a mistake";
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptMistake,
    ::testing::Values(
        Mistake{"unknown_command", "wait 1\njump 3 4\n", 2, "unknown command 'jump'"},
        Mistake{"missing_argument", "press 10\n", 1, "press: missing Y (usage: press X Y)"},
        Mistake{"extra_argument", "release now\n", 1, "release: too many arguments: 'now'"},
        Mistake{"number_with_junk", "tap 10px 5\n", 1, "X must be a number, not '10px'"},
        Mistake{"infinite_number", "move inf 5\n", 1, "X must be a number"},
        Mistake{"fractional_frames", "wait 1.5\n", 1, "N must be a whole number 0 or more"},
        Mistake{"negative_frames", "# c\nwait -2\n", 2, "not '-2'"},
        Mistake{"drag_without_steps", "drag 0 0 9 9 0\n", 1, "N must be a whole number 1 or more"},
        Mistake{"page_past_the_last", "open-board k 12\n", 1, "INDEX must be a whole number -1 to 11"},
        Mistake{"screenshot_without_file", "screenshot   \n", 1, "missing FILE"},
        Mistake{"mistake_after_good_lines", "wait 1\n\nwait 2\ncanvas\n", 4, "canvas: missing FILE"}),
    testing::CaseName{});

} // namespace
} // namespace quillory
