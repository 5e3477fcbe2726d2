// Session scripts against the real command table: what a good script turns into, the line number
// and reason given for every kind of mistake, the bounds on lines, positions and echoed input, and
// how little of a stream the parser reads.
#include "app/ScriptParser.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>

#include "app/ScriptCommands.h"
#include "tests/storage/TestSupport.h"
#include "tests/support/CasePrinting.h"

namespace quillory {
namespace {

// Both overloads use the program's own command table, so a change to a command's arguments or
// limits shows up in these tests. String literals and std::string pick this one; a stream picks
// the one below.
ParsedScript Parse(std::string_view text) {
    return ParseScript(text, SessionCommands());
}

ParsedScript Parse(std::istream& input) {
    return ParseScript(input, SessionCommands());
}

// The line padded with spaces to `length` characters.
std::string Padded(const std::string& line, size_t length) {
    // The length must be at least the line's own, because the subtraction is unsigned and would
    // wrap to a huge count. Padded("wait 1", 4097) appends 4091 spaces.
    return line + std::string(length - line.size(), ' ');
}

std::string Repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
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
    // The streamed message is evaluated only when the assertion fails, which is when there is a
    // problem to read it from.
    ASSERT_FALSE(script.problem) << script.problem->message;
    ASSERT_EQ(script.lines.size(), 5u);
    EXPECT_EQ(script.lines[0].number, 3);
    EXPECT_EQ(script.lines[0].command->name, "wait");
    // Whole-number arguments are checked through `integer`, positions through `number` and names
    // through `text`.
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

// The lines must come back empty even when good ones stand before the mistake, as in "wait
// 1\n\nwait 2\ncanvas\n", so a caller can't run half a script.
TEST_P(ScriptMistake, NamesTheLineAndWhatIsWrong) {
    const ParsedScript script = Parse(GetParam().script);
    ASSERT_TRUE(script.problem);
    EXPECT_EQ(script.problem->line, GetParam().line);
    EXPECT_NE(script.problem->message.find(GetParam().reason), std::string::npos) << script.problem->message;
    EXPECT_TRUE(script.lines.empty()) << "nothing runs from a script with a mistake";
}

// The length limit counts padding too: "wait 1" padded to 4097 characters is refused although only
// spaces are over. Numbers too big for a float (1e39) or a double (1e400) get the same range
// message as 1000001. Three hundred nines are a number out of range, but with an "x" after them
// they are no number at all, hence the two messages. A hundred extra "now" arguments are echoed
// joined by spaces and cut at 200 characters, which is exactly fifty times "now ".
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
        Mistake{"mistake_after_good_lines", "wait 1\n\nwait 2\ncanvas\n", 4, "canvas: missing FILE"},
        Mistake{"line_of_4097_characters", "wait 1\n" + Padded("wait 1", 4097) + "\nwait 1\n", 2,
                "the line is longer than 4096 characters"},
        Mistake{"long_comment", "#" + std::string(5000, 'c') + "\n", 1, "the line is longer than 4096"},
        Mistake{"long_last_line_without_end", "wait 1\n" + std::string(10000, 'x'), 2,
                "the line is longer than 4096"},
        Mistake{"long_line_of_zero_bytes", std::string(5000, '\0'), 1, "the line is longer than 4096"},
        Mistake{"positive_infinity", "press inf 300\n", 1,
                "press: X must be a number from -1000000 to 1000000, not 'inf'"},
        Mistake{"negative_infinity", "tap 5 -infinity\n", 1, "Y must be a number from -1000000 to 1000000"},
        Mistake{"not_a_number", "move nan 5\n", 1, "X must be a number from -1000000 to 1000000, not 'nan'"},
        Mistake{"past_a_float", "press 1e39 300\n", 1,
                "X must be a number from -1000000 to 1000000, not '1e39'"},
        Mistake{"past_a_double", "press 2 1e400\n", 1,
                "Y must be a number from -1000000 to 1000000, not '1e400'"},
        Mistake{"a_pixel_past_a_million", "move 1000001 5\n", 1,
                "X must be a number from -1000000 to 1000000"},
        Mistake{"half_a_pixel_past_a_million", "drag 0 0 0 -1000000.5 3\n", 1,
                "Y2 must be a number from -1000000 to 1000000"},
        Mistake{"long_unknown_command", std::string(300, 'j') + " 3\n", 1,
                "unknown command '" + std::string(200, 'j') + "...'"},
        Mistake{"long_bad_number", "tap " + std::string(300, '9') + "x 5\n", 1,
                "X must be a number, not '" + std::string(200, '9') + "...'"},
        Mistake{"long_number_out_of_range", "tap " + std::string(300, '9') + " 5\n", 1,
                "to 1000000, not '" + std::string(200, '9') + "...'"},
        Mistake{"long_bad_whole_number", "wait " + std::string(300, '1') + "\n", 1,
                "or more, not '" + std::string(200, '1') + "...'"},
        Mistake{"many_extra_arguments", "release" + Repeated(" now", 100) + "\n", 1,
                "too many arguments: '" + Repeated("now ", 50).substr(0, 200) + "...' (usage: release)"}),
    testing::CaseName{});

struct Accepted {
    std::string name;
    std::string script;
    std::vector<double> numbers; // the Number arguments of its one command, in order
};

void PrintTo(const Accepted& c, std::ostream* out) {
    *out << c.name;
}

class ScriptAccepted : public ::testing::TestWithParam<Accepted> {};

TEST_P(ScriptAccepted, GivesOneCommandWithThesePositions) {
    const ParsedScript script = Parse(GetParam().script);
    ASSERT_FALSE(script.problem) << script.problem->message;
    ASSERT_EQ(script.lines.size(), 1u);
    std::vector<double> numbers;
    for (const ScriptArg& arg : script.lines[0].args) {
        numbers.push_back(arg.number);
    }
    // Drops whole-number arguments that follow the positions. "drag -1000000 1000000 1e6 -1e6 2"
    // has five arguments, and cutting the list to the four expected numbers leaves out the step
    // count.
    numbers.resize(GetParam().numbers.size());
    EXPECT_EQ(numbers, GetParam().numbers);
}

// The bounds themselves are allowed: 4096 characters pass where 4097 fail, and the "\r\n" after
// them isn't counted. A position may be exactly a million in either direction.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptAccepted,
    ::testing::Values(
        Accepted{"line_of_exactly_4096_characters", Padded("press 1 2", 4096) + "\n", {1, 2}},
        Accepted{"4096_characters_and_a_windows_line_end", Padded("press 1 2", 4096) + "\r\n", {1, 2}},
        Accepted{"4096_characters_at_the_end", "\n" + Padded("press 1 2", 4096), {1, 2}},
        Accepted{"a_million_either_way", "drag -1000000 1000000 1e6 -1e6 2", {-1e6, 1e6, 1e6, -1e6}},
        Accepted{"fractions_inside_the_bound", "move 999999.75 -0.5", {999999.75, -0.5}}),
    testing::CaseName{});

// A stream that hands out `prefix`, then `fill` without end (or, told so, fails), and counts what
// it handed out: the parser must stop reading at the end of the first bad line.
class EndlessInput : public std::streambuf {
public:
    EndlessInput(std::string prefix, char fill, bool failAfterPrefix = false)
        : prefix_(std::move(prefix)), fill_(fill), fail_(failAfterPrefix) {}
    // Adds the finished chunks to the part of the current chunk already taken. Before the first
    // read both pointers are null and the sum is 0.
    size_t HandedOut() const { return handedOut_ + static_cast<size_t>(gptr() - eback()); }

protected:
    // The stream calls this when the current chunk is used up. A prefix longer than 64 characters
    // goes out in pieces of 64; the last piece ends with the prefix, and filling or failing starts
    // at the next call.
    int_type underflow() override {
        // This has to come before setg below, which resets the pointers the old chunk's size is
        // worked out from.
        handedOut_ += static_cast<size_t>(gptr() - eback());
        if (offset_ < prefix_.size()) {
            chunk_ = prefix_.substr(offset_, 64);
            offset_ += chunk_.size();
        } else if (fail_) {
            throw std::runtime_error("the disk went away"); // what a failing file read does
        } else {
            chunk_.assign(64, fill_);
        }
        // The stream reads straight from chunk_, so the string must stay unchanged until the next
        // underflow.
        setg(chunk_.data(), chunk_.data(), chunk_.data() + chunk_.size());
        // The conversion keeps a byte such as 0xFF from being mistaken for the end-of-file value.
        return traits_type::to_int_type(chunk_[0]);
    }

private:
    std::string prefix_;
    char fill_;
    bool fail_;
    size_t offset_ = 0;
    size_t handedOut_ = 0;
    std::string chunk_;
};

struct EndlessCase {
    std::string name;
    std::string prefix; // then `fill` without end
    char fill;
    int line;
    std::string message;
    // An upper limit, which leaves the parser room to read in blocks.
    size_t mostRead; // characters
};

void PrintTo(const EndlessCase& c, std::ostream* out) {
    *out << c.name;
}

class EndlessScript : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(EndlessScript, IsReadNoFurtherThanItsFirstBadLine) {
    // The buffer is declared before the stream that points to it, so it outlives the stream.
    EndlessInput source(GetParam().prefix, GetParam().fill);
    std::istream input(&source);
    const ParsedScript script = Parse(input);
    ASSERT_TRUE(script.problem);
    EXPECT_EQ(script.problem->line, GetParam().line);
    EXPECT_EQ(script.problem->message, GetParam().message);
    EXPECT_LE(source.HandedOut(), GetParam().mostRead);
}

// In the first case the limit is the 7 characters of "wait 1\n", one line of the greatest length,
// 2 for a line end and 64 of reading ahead. In the second the bad line ends at the 11th character,
// so 64 characters are plenty, however much filling follows.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EndlessScript,
    ::testing::Values(
        // One line at most, and the block read ahead past it.
        EndlessCase{"LineWithoutEnd", "wait 1\n", '\0', 2, "the line is longer than 4096 characters",
                    7 + kMaxLineLength + 2 + 64},
        EndlessCase{"MistakeBeforeIt", "wait 1\nfly\n", 'w', 2, "unknown command 'fly'", 64}),
    testing::CaseName{});

TEST(ScriptParser, AReadErrorIsLeftOnTheStreamNotTakenForAMistake) {
    EndlessInput source("wait 1\nwai", 'w', true);
    std::istream input(&source);
    const ParsedScript script = Parse(input);
    EXPECT_TRUE(input.bad());
    EXPECT_FALSE(script.problem) << "line 2 was cut by the failure, not written so: "
                                 << script.problem->message;
}

} // namespace
} // namespace quillory
