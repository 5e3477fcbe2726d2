// Pictures from the assets folder through SDL_image: decoded to RGBA, rows turned so that row 0
// is the picture's bottom row, bilinear, committed; sounds through the sound output's clip store.
// Every file that cannot be read is remembered, so the app can name the first one and stop
// instead of running with a hole in a scene.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "backend/sdl/ClipStore.h"
#include "platform/App.h"
#include "platform/Assets.h"

namespace quillory {

class SdlAssetLoader : public AssetLoader {
public:
    // log may be nullptr; so may clips, for a loader that serves pictures only.
    SdlAssetLoader(std::string folder, Log* log, ClipStore* clips = nullptr);

    std::shared_ptr<Texture> LoadTexture(std::string_view relativePath) override;
    // Decoded and kept by the clip store; the clip is named by its relative path. A file the store
    // cannot decode counts as a failure like a broken picture. Without a store, an existing clip
    // is reported once and yields nullptr (nothing could play it); a missing one still fails.
    std::shared_ptr<AudioClip> LoadClip(std::string_view relativePath) override;

    // The full path of the first file that could not be read, if any.
    const std::optional<std::string>& FirstFailure() const { return firstFailure_; }
    const std::string& Folder() const { return folder_; }

private:
    std::string PathOf(std::string_view relativePath) const;
    void Fail(const std::string& path);

    std::string folder_;
    Log* log_;
    ClipStore* clips_;
    std::optional<std::string> firstFailure_;
    std::set<std::string, std::less<>> clipsReported_;
};

} // namespace quillory
