// Keeps every picture and sound loaded once for the whole run, in front of the real loader, so
// returning to a scene costs no decoding. Loaded pictures are shared and must not be painted into:
// the board paints only into copies it makes itself.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Assets.h"

namespace quillory {

class AssetCache : public AssetLoader {
public:
    explicit AssetCache(AssetLoader& loader) : loader_(loader) {}

    std::shared_ptr<Texture> LoadTexture(std::string_view relativePath) override;
    std::shared_ptr<AudioClip> LoadClip(std::string_view relativePath) override;

private:
    AssetLoader& loader_;
    // A failed load is not kept, so the app keeps seeing the failure and can report it.
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips_;
};

} // namespace quillory
