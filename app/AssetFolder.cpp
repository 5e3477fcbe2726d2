/*
 * Picks the one folder that assets are loaded from. ProgramAssetPlaces gathers the candidates from
 * SDL, the environment and the build settings, and FindAssetFolder tests them on disk in a fixed
 * order. The candidates arrive as plain strings, so the search itself asks neither SDL nor the
 * environment. The result holds either a folder or an error line.
 */
#include "app/AssetFolder.h"

#include <SDL.h>
#include <filesystem>
#include <system_error>

namespace quillory {

namespace {

bool IsFolder(const std::string& path) {
    std::error_code error;
    // The error_code overload returns false instead of throwing when the path cannot be examined.
    return !path.empty() && std::filesystem::is_directory(path, error);
}

} // namespace

AssetFolderResult FindAssetFolder(const AssetPlaces& places) {
    std::string installed;
    if (!places.programFolder.empty()) {
        // Purely textual: "/opt/q/bin/" with "../share/quillory" gives "/opt/q/share/quillory",
        // without resolving symbolic links.
        installed = (std::filesystem::path(places.programFolder) / places.installedFromProgram)
                        .lexically_normal()
                        .string();
        // A folder path normalises to a trailing separator; asset names are joined with one.
        if (installed.size() > 1 && installed.back() == '/') {
            installed.pop_back();
        }
        if (IsFolder(installed)) {
            return {installed, {}};
        }
    }
    if (!places.variable.empty()) {
        if (IsFolder(places.variable)) {
            return {places.variable, {}};
        }
        // Set by hand, so a typo there is reported rather than quietly replaced by another folder.
        return {std::nullopt,
                "quillory: QUILLORY_ASSETS names " + places.variable + ", which is not a folder"};
    }
    if (IsFolder(places.buildTree)) {
        return {places.buildTree, {}};
    }
    std::string looked = installed.empty() ? "no program folder" : installed;
    // Reached only with an empty variable, since a set one has returned above.
    looked += ", QUILLORY_ASSETS (unset)";
    if (!places.buildTree.empty()) {
        looked += ", " + places.buildTree;
    }
    return {std::nullopt, "quillory: cannot find the asset folder; looked in " + looked};
}

AssetPlaces ProgramAssetPlaces(const EnvironmentLookup& environment) {
    AssetPlaces places;
    if (char* base = SDL_GetBasePath(); base != nullptr) {
        places.programFolder = base;
        SDL_free(base);
    }
    places.installedFromProgram = QUILLORY_INSTALLED_ASSETS;
    if (const char* value = environment("QUILLORY_ASSETS"); value != nullptr) {
        places.variable = value;
    }
    places.buildTree = QUILLORY_ASSET_DIR;
    return places;
}

} // namespace quillory
