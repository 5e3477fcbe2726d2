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
};

} // namespace quillory
