// The include check of the levels: reads the table of levels (docs/levels.txt) and every source
// file outside the tests, and fails with one line per include that the table does not allow:
//   FILE:LINE: FOLDER may not include OTHER
// A quoted include names a project folder ("board/Dab.h"); an angle include names an outside
// library by the header patterns of the table, or else the standard library, which all may use.
#include <algorithm>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Level {
    std::string name;
    std::string folder;
    std::set<std::string> uses;      // level names, or "*"
    std::set<std::string> libraries; // library names, or "*"
};

struct Library {
    std::string name;
    std::vector<std::string> patterns; // a trailing '*' matches any rest
};

struct Table {
    std::vector<Level> levels;
    std::vector<Library> libraries;
};

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        if (word != "-") {
            words.push_back(word);
        }
    }
    return words;
}

// A row's cells, split at '|'.
std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream in(row);
    for (std::string cell; std::getline(in, cell, '|');) {
        cells.push_back(cell);
    }
    return cells;
}

std::optional<Table> ReadTable(const fs::path& file) {
    std::ifstream in(file);
    if (!in) {
        return std::nullopt;
    }
    Table table;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        const std::vector<std::string> first = cells.empty() ? std::vector<std::string>{} : Words(cells[0]);
        if (first.size() != 1) {
            continue;
        }
        if (first[0] == "library" && cells.size() == 3 && Words(cells[1]).size() == 1) {
            table.libraries.push_back({Words(cells[1])[0], Words(cells[2])});
        } else if (cells.size() == 4 && Words(cells[1]).size() == 1) {
            const std::vector<std::string> uses = Words(cells[2]);
            const std::vector<std::string> libraries = Words(cells[3]);
            table.levels.push_back({first[0],
                                    Words(cells[1])[0],
                                    {uses.begin(), uses.end()},
                                    {libraries.begin(), libraries.end()}});
        } else {
            return std::nullopt; // a row of another shape: the table is not what the check thinks
        }
    }
    return table;
}

bool Matches(const std::string& header, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '*') {
        return header.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
    }
    return header == pattern;
}

// The level whose folder holds `relative` (a path below the root), the deepest one first.
const Level* LevelOf(const Table& table, const std::string& relative) {
    const Level* best = nullptr;
    for (const Level& level : table.levels) {
        const std::string prefix = level.folder + "/";
        if (relative.compare(0, prefix.size(), prefix) == 0 &&
            (best == nullptr || level.folder.size() > best->folder.size())) {
            best = &level;
        }
    }
    return best;
}

bool IsSource(const fs::path& path) {
    static const std::set<std::string> kEndings = {".h", ".hpp", ".c", ".cc", ".cpp"};
    return kEndings.contains(path.extension().string());
}

bool IsSkipped(const std::string& folderName) {
    return folderName.empty() || folderName[0] == '.' || folderName == "tests" ||
           folderName.rfind("build", 0) == 0 || folderName == "node_modules";
}

std::vector<std::string> SourcesBelow(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it.depth() == 0 && IsSkipped(it->path().filename().string())) {
            it.disable_recursion_pending();
        } else if (it->is_regular_file() && IsSource(it->path()) && it.depth() > 0) {
            files.push_back(fs::relative(it->path(), root).generic_string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Checker {
public:
    explicit Checker(Table table) : table_(std::move(table)) {}

    // Prints one line per include against the table; the number of such lines.
    int CheckFile(const fs::path& root, const std::string& relative) {
        const Level* level = LevelOf(table_, relative);
        if (level == nullptr) {
            std::cout << relative << ":1: " << relative.substr(0, relative.find('/'))
                      << " is in no level of the table\n";
            return 1;
        }
        static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
        std::ifstream in(root / relative);
        std::string line;
        int number = 0;
        int findings = 0;
        while (std::getline(in, line)) {
            ++number;
            std::smatch match;
            if (!std::regex_search(line, match, kInclude)) {
                continue;
            }
            const std::string header = match[2];
            const std::optional<std::string> forbidden = match[1] == "\""
                                                             ? ForbiddenFolder(*level, relative, header)
                                                             : ForbiddenLibrary(*level, header);
            if (forbidden) {
                std::cout << relative << ":" << number << ": " << level->folder << " may not include "
                          << *forbidden << "\n";
                ++findings;
            }
        }
        return findings;
    }

private:
    // The folder a quoted include reaches, when the level may not include it.
    std::optional<std::string> ForbiddenFolder(const Level& level, const std::string& file,
                                               const std::string& header) const {
        std::string target = header;
        if (header.find('/') == std::string::npos || header.rfind("../", 0) == 0 ||
            header.rfind("./", 0) == 0) {
            // Found beside the including file first.
            target = (fs::path(file).parent_path() / header).lexically_normal().generic_string();
        }
        if (level.uses.contains("*")) {
            return std::nullopt; // every folder, the tests' support included
        }
        const Level* reached = LevelOf(table_, target);
        if (reached == nullptr) {
            return target.substr(0, target.find('/'));
        }
        if (reached == &level || level.uses.contains(reached->name)) {
            return std::nullopt;
        }
        return reached->folder;
    }

    std::optional<std::string> ForbiddenLibrary(const Level& level, const std::string& header) const {
        for (const Library& library : table_.libraries) {
            const bool named =
                std::any_of(library.patterns.begin(), library.patterns.end(),
                            [&](const std::string& pattern) { return Matches(header, pattern); });
            if (named) {
                if (level.libraries.contains("*") || level.libraries.contains(library.name)) {
                    return std::nullopt;
                }
                return library.name;
            }
        }
        return std::nullopt;
    }

    Table table_;
};

int CheckTree(int argc, char** argv) {
    if (argc != 2 && argc != 4) {
        std::cerr << "usage: quillory_level_check ROOT [--levels FILE]\n";
        return 2;
    }
    const fs::path root = argv[1];
    const fs::path levels = argc == 4 ? fs::path(argv[3]) : root / "docs" / "levels.txt";
    std::optional<Table> table = ReadTable(levels);
    if (!table || table->levels.empty()) {
        std::cerr << levels.generic_string() << ": no table of levels can be read there\n";
        return 2;
    }
    Checker checker(std::move(*table));
    const std::vector<std::string> files = SourcesBelow(root);
    int findings = 0;
    for (const std::string& file : files) {
        findings += checker.CheckFile(root, file);
    }
    if (findings > 0) {
        std::cout << findings << " include(s) against the levels in " << files.size() << " files\n";
        return 1;
    }
    std::cout << "levels hold: " << files.size() << " files checked\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A folder that cannot be walked or read is a tree that cannot be checked, like a missing table.
    try {
        return CheckTree(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "quillory_level_check: " << error.what() << "\n";
        return 2;
    }
}
