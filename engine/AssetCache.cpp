/*
 * Answers each load from a map keyed by relative path and asks the wrapped loader only on a miss;
 * textures and clips have separate maps but share one lookup.
 */
#include "engine/AssetCache.h"

namespace quillory {

namespace {

template <typename T, typename Load>
std::shared_ptr<T> Cached(std::map<std::string, std::shared_ptr<T>, std::less<>>& cache,
                          std::string_view path, Load&& load) {
    // The maps' std::less<> lets find compare the string_view directly; a std::string key is built
    // only when an entry is stored.
    if (const auto found = cache.find(path); found != cache.end()) {
        return found->second;
    }
    std::shared_ptr<T> loaded = load();
    if (loaded != nullptr) {
        cache.emplace(std::string(path), loaded);
    }
    return loaded;
}

} // namespace

std::shared_ptr<Texture> AssetCache::LoadTexture(std::string_view relativePath) {
    return Cached(textures_, relativePath, [&] { return loader_.LoadTexture(relativePath); });
}

std::shared_ptr<AudioClip> AssetCache::LoadClip(std::string_view relativePath) {
    return Cached(clips_, relativePath, [&] { return loader_.LoadClip(relativePath); });
}

} // namespace quillory
