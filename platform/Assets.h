// Loading the pictures and sounds that scenes carry, by path relative to the assets folder.
// A file that is missing or cannot be decoded yields nullptr; the app then names it and stops.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Audio.h"
#include "Graphics.h"

namespace quillory {

class AssetLoader {
public:
    virtual ~AssetLoader() = default;
    // An RGBA texture, row 0 the picture's bottom row; nullptr when the file cannot be read.
    virtual std::shared_ptr<Texture> LoadTexture(std::string_view relativePath) = 0;
    virtual std::shared_ptr<AudioClip> LoadClip(std::string_view relativePath) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    AssetLoader() = default;
    AssetLoader(const AssetLoader&) = default;
    AssetLoader& operator=(const AssetLoader&) = default;
    AssetLoader(AssetLoader&&) = default;
    AssetLoader& operator=(AssetLoader&&) = default;
};

} // namespace quillory
