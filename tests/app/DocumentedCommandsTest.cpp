// The manual page and the README list exactly the options the program takes and the script
// commands it runs, each with its arguments, in the program's order: a new option or command
// that is not documented, or a documented one that is gone, fails here.
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "app/Options.h"
#include "app/ScriptCommands.h"
#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

std::string ReadSourceFile(const std::string& name) {
    std::ifstream file(std::string(QUILLORY_SOURCE_DIR) + "/" + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The words of a roff macro line, quoted words kept whole.
std::vector<std::string> RoffWords(std::string_view line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ') {
            ++at;
        } else if (line[at] == '"') {
            const size_t end = line.find('"', at + 1);
            words.emplace_back(line.substr(at + 1, end - at - 1));
            at = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            const size_t end = std::min(line.find(' ', at), line.size());
            words.emplace_back(line.substr(at, end - at));
            at = end;
        }
    }
    return words;
}

// What a font macro line (.B, .BI, .BR, ...) prints: .B and .I join their words with spaces, the
// alternating ones run them together.
std::string RoffText(const std::string& line) {
    std::vector<std::string> words = RoffWords(line);
    const std::string macro = words.empty() ? "" : words.front();
    words.erase(words.begin());
    std::string text;
    for (const std::string& word : words) {
        text += (macro.size() == 2 && !text.empty() ? " " : "") + word;
    }
    std::string plain;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '-') {
            continue; // "\-" is a minus sign
        }
        plain += text[i];
    }
    return plain;
}

// The tags of the man page section: the line after each .TP.
std::vector<std::string> ManualTags(const std::string& text, const std::string& section) {
    std::vector<std::string> tags;
    const std::vector<std::string> lines = Lines(text);
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH")) {
            inSection = lines[i] == ".SH " + section;
        } else if (inSection && lines[i] == ".TP" && i + 1 < lines.size()) {
            tags.push_back(RoffText(lines[++i]));
        }
    }
    return tags;
}

// The first cells of the README table whose header starts with "| HEADER |", backquotes removed.
std::vector<std::string> ReadmeTags(const std::string& text, const std::string& header) {
    std::vector<std::string> tags;
    const std::vector<std::string> lines = Lines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].starts_with("| " + header + " |")) {
            continue;
        }
        for (i += 2; i < lines.size() && lines[i].starts_with("| "); ++i) {
            std::string cell = lines[i].substr(2, lines[i].find(" |", 2) - 2);
            std::erase(cell, '`');
            tags.push_back(cell);
        }
        break;
    }
    return tags;
}

// The options as the usage text lists them: "--size WxH", "--help, -h".
std::vector<std::string> UsageOptions() {
    std::vector<std::string> options;
    for (const std::string& line : Lines(std::string(UsageText()))) {
        if (line.starts_with("  -")) {
            options.push_back(line.substr(2, line.find("  ", 2) - 2));
        }
    }
    return options;
}

// The commands as the parser's table has them: "drag X1 Y1 X2 Y2 N".
std::vector<std::string> TableCommands() {
    std::vector<std::string> commands;
    for (const ScriptCommand& command : SessionCommands()) {
        std::string text(command.name);
        for (const ArgRule& arg : command.args) {
            text += " " + std::string(arg.name);
        }
        commands.push_back(text);
    }
    return commands;
}

struct DocumentCase {
    std::string name;
    std::string file;
    std::string where; // the man page's section, or the README table's first header
    std::vector<std::string> (*documented)(const std::string& text, const std::string& where);
    std::vector<std::string> (*actual)();
};

void PrintTo(const DocumentCase& c, std::ostream* out) {
    *out << c.name;
}

class DocumentedCommands : public ::testing::TestWithParam<DocumentCase> {};

TEST_P(DocumentedCommands, MatchTheProgram) {
    const DocumentCase& c = GetParam();
    const std::string text = ReadSourceFile(c.file);
    ASSERT_FALSE(text.empty()) << c.file << " is missing";
    EXPECT_EQ(c.documented(text, c.where), c.actual()) << c.file << ", " << c.where;
}

// A sample value for each placeholder the usage shows; the others stand for themselves.
std::string SampleValue(const std::string& word) {
    return word == "WxH" ? "640x360" : word == "N" ? "7" : word;
}

TEST(DocumentedCommands, EveryOptionInTheUsageIsTaken) {
    for (const std::string& option : UsageOptions()) {
        // "--help, -h" is two spellings of one option: each must be taken.
        std::istringstream spellings(option);
        for (std::string spelling; std::getline(spellings >> std::ws, spelling, ',');) {
            std::istringstream words(spelling);
            std::vector<std::string> kept;
            for (std::string word; words >> word;) {
                kept.push_back(SampleValue(word));
            }
            const std::vector<std::string_view> arguments(kept.begin(), kept.end());
            const OptionsResult result =
                ParseOptions(arguments, [](const char*) -> const char* { return nullptr; });
            EXPECT_TRUE(result.options) << spelling << ": " << result.error;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, DocumentedCommands,
    ::testing::Values(DocumentCase{"manual_page_options", "packaging/quillory.6", "OPTIONS", ManualTags,
                                   UsageOptions},
                      DocumentCase{"manual_page_commands", "packaging/quillory.6", "SCRIPT COMMANDS",
                                   ManualTags, TableCommands},
                      DocumentCase{"readme_options", "README.md", "option", ReadmeTags, UsageOptions},
                      DocumentCase{"readme_commands", "README.md", "command", ReadmeTags, TableCommands}),
    testing::CaseName{});

} // namespace
} // namespace quillory
