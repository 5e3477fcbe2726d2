// The asset folder lookup on real folders: an installed tree beside the program wins, then
// QUILLORY_ASSETS, then the source tree; a variable set to no folder and a lookup that finds
// nothing are one line naming where it looked.
#include "app/AssetFolder.h"

#include <fstream>
#include <gtest/gtest.h>

#include "tests/storage/TestSupport.h"

namespace quillory {
namespace {

// Paths in a case are relative to a scratch root, written "@/..." where the root goes.
struct LookupCase {
    std::string name;
    std::vector<std::string> folders; // made under the root before the lookup
    std::vector<std::string> files;
    std::string programFolder; // "" when the program's folder is unknown
    std::string variable;      // "" when QUILLORY_ASSETS is unset
    std::string buildTree;     // "" in a build made for installing
    std::string found;         // "" when no folder is found
    std::string error;
};

void PrintTo(const LookupCase& c, std::ostream* out) {
    *out << c.name;
}

class AssetFolderLookup : public ::testing::TestWithParam<LookupCase> {
protected:
    std::string Rooted(const std::string& text) const {
        std::string out = text;
        for (size_t at = out.find('@'); at != std::string::npos;
             at = out.find('@', at + root.Path().size())) {
            out.replace(at, 1, root.Path());
        }
        return out;
    }

    testing::TempFolder root;
};

TEST_P(AssetFolderLookup, FindsTheFirstPlaceThatIsAFolder) {
    const LookupCase& c = GetParam();
    for (const std::string& folder : c.folders) {
        std::filesystem::create_directories(root / folder);
    }
    for (const std::string& file : c.files) {
        std::ofstream(root / file) << "not a folder";
    }
    // The program's folder as SDL_GetBasePath gives it, with a trailing separator.
    const AssetPlaces places{Rooted(c.programFolder), "../share/quillory", Rooted(c.variable),
                             Rooted(c.buildTree)};
    const AssetFolderResult result = FindAssetFolder(places);
    if (c.found.empty()) {
        EXPECT_FALSE(result.folder) << *result.folder;
        EXPECT_EQ(result.error, Rooted(c.error));
    } else {
        ASSERT_TRUE(result.folder) << result.error;
        EXPECT_EQ(*result.folder, Rooted(c.found));
    }
}

const std::vector<std::string> kEveryPlace{"usr/share/quillory", "mine", "tree"};

INSTANTIATE_TEST_SUITE_P(
    AssetFolder, AssetFolderLookup,
    ::testing::Values(
        LookupCase{"installed_tree_wins",
                   kEveryPlace,
                   {},
                   "@/usr/bin/",
                   "@/mine",
                   "@/tree",
                   "@/usr/share/quillory",
                   ""},
        LookupCase{"variable_without_an_installed_tree",
                   {"mine", "tree", "usr/bin"},
                   {},
                   "@/usr/bin/",
                   "@/mine",
                   "@/tree",
                   "@/mine",
                   ""},
        LookupCase{"build_tree_last", {"tree", "usr/bin"}, {}, "@/usr/bin/", "", "@/tree", "@/tree", ""},
        LookupCase{"unknown_program_folder_skips_the_installed_tree",
                   kEveryPlace,
                   {},
                   "",
                   "",
                   "@/tree",
                   "@/tree",
                   ""},
        LookupCase{"variable_naming_nothing_is_refused_not_replaced_by_the_tree",
                   {"tree"},
                   {},
                   "@/usr/bin/",
                   "@/typo",
                   "@/tree",
                   "",
                   "quillory: QUILLORY_ASSETS names @/typo, which is not a folder"},
        LookupCase{"variable_naming_a_file",
                   {"tree"},
                   {"mine"},
                   "@/usr/bin/",
                   "@/mine",
                   "@/tree",
                   "",
                   "quillory: QUILLORY_ASSETS names @/mine, which is not a folder"},
        LookupCase{"installed_tree_that_is_a_file",
                   {"usr/share"},
                   {"usr/share/quillory"},
                   "@/usr/bin/",
                   "",
                   "@/tree",
                   "",
                   "quillory: cannot find the asset folder; looked in @/usr/share/quillory, QUILLORY_ASSETS "
                   "(unset), @/tree"},
        LookupCase{"installing_build_names_no_build_tree",
                   {},
                   {},
                   "@/usr/bin/",
                   "",
                   "",
                   "",
                   "quillory: cannot find the asset folder; looked in @/usr/share/quillory, QUILLORY_ASSETS "
                   "(unset)"}),
    testing::CaseName{});

} // namespace
} // namespace quillory
