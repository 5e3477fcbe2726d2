// The asset cache decodes each file once per run and never hides a failure.
#include "engine/AssetCache.h"

#include <gtest/gtest.h>
#include <map>

namespace quillory {
namespace {

// Counts the calls per path in one map shared by textures and clips, so the tests can tell a
// cached answer from a second load. Each successful load makes a new object, so equal pointers
// mean the cache handed out the same one; missing.png yields null, as a failed load does.
class CountingLoader : public AssetLoader {
public:
    std::shared_ptr<Texture> LoadTexture(std::string_view path) override {
        ++loads[std::string(path)];
        return path == "missing.png" ? nullptr : std::make_shared<Texture>(2, 2);
    }
    std::shared_ptr<AudioClip> LoadClip(std::string_view path) override {
        ++loads[std::string(path)];
        return std::make_shared<AudioClip>(AudioClip{std::string(path), 1});
    }
    std::map<std::string, int> loads;
};

TEST(AssetCache, LoadsEachFileOnceAndSharesIt) {
    CountingLoader loader;
    AssetCache cache(loader);
    const auto first = cache.LoadTexture("pages/page00.png");
    const auto again = cache.LoadTexture("pages/page00.png");
    EXPECT_EQ(first, again);
    EXPECT_EQ(cache.LoadClip("sounds/click.wav"), cache.LoadClip("sounds/click.wav"));
    // Looking up a path never loaded gives 0, so a bypassed loader fails here too.
    EXPECT_EQ(loader.loads["pages/page00.png"], 1);
    EXPECT_EQ(loader.loads["sounds/click.wav"], 1);
}

TEST(AssetCache, AFailedLoadIsAskedForAgain) {
    CountingLoader loader;
    AssetCache cache(loader);
    EXPECT_EQ(cache.LoadTexture("missing.png"), nullptr);
    EXPECT_EQ(cache.LoadTexture("missing.png"), nullptr);
    // Caching the null would leave this at 1.
    EXPECT_EQ(loader.loads["missing.png"], 2) << "the real loader records every failure";
}

} // namespace
} // namespace quillory
