// Where the program finds its pictures and sounds, first found wins:
//   1. beside an installed program: the install's relative path from the program's folder
//      (../share/quillory), so an installed tree can be moved anywhere as a whole;
//   2. the folder the variable QUILLORY_ASSETS names;
//   3. the source tree's assets folder, for a program run where it was built.
// None found is one line for the user, never a half-started session.
#pragma once

#include <optional>
#include <string>

#include "app/Options.h"

namespace quillory {

struct AssetPlaces {
    std::string programFolder;        // the running program's folder; empty when unknown
    std::string installedFromProgram; // the installed assets relative to that folder
    std::string variable;             // the value of QUILLORY_ASSETS; empty when unset
    std::string buildTree;            // compiled in; empty in a build made for installing
};

struct AssetFolderResult {
    std::optional<std::string> folder; // none when no place holds a folder
    std::string error;                 // then: one line naming every place looked at
};

AssetFolderResult FindAssetFolder(const AssetPlaces& places);

// The places of this process: its executable's folder, the environment and the build's settings.
AssetPlaces ProgramAssetPlaces(const EnvironmentLookup& environment);

} // namespace quillory
