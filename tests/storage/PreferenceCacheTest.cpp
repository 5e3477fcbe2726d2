#include "engine/PreferenceCache.h"

#include <memory>
#include <set>

#include <gtest/gtest.h>

namespace quillory {
namespace {

// Remembers what was loaded and every Store call, and can be told to fail.
class RecordingBacking : public PreferenceBacking {
public:
    explicit RecordingBacking(std::vector<PreferenceEntry> stored) : stored_(std::move(stored)) {}
    std::vector<PreferenceEntry> Load() override {
        ++loads;
        return stored_;
    }
    bool Store(std::span<const PreferenceChange> changes) override {
        std::map<std::string, PreferenceValue> call;
        for (const PreferenceChange& change : changes) {
            call.emplace(std::string(change.key), change.value);
        }
        stores.push_back(std::move(call));
        return !failing;
    }
    int loads = 0;
    bool failing = false;
    std::vector<std::map<std::string, PreferenceValue>> stores;

private:
    std::vector<PreferenceEntry> stored_;
};

struct CacheUnderTest {
    explicit CacheUnderTest(std::vector<PreferenceEntry> stored)
        : backing(new RecordingBacking(std::move(stored))),
          cache(std::unique_ptr<PreferenceBacking>(backing)) {}
    RecordingBacking* backing; // owned by the cache
    PreferenceCache cache;
};

std::set<std::string> KeysOf(const std::map<std::string, PreferenceValue>& call) {
    std::set<std::string> keys;
    for (const auto& entry : call) {
        keys.insert(entry.first);
    }
    return keys;
}

TEST(PreferenceCache, ReadsTheLoadedEntriesWithoutTouchingStorageAgain) {
    CacheUnderTest t({{"Theme", 2}, {"ColoringList3", std::string("////")}});
    EXPECT_EQ(t.cache.GetInt("Theme"), 2);
    EXPECT_EQ(t.cache.GetString("ColoringList3"), "////");
    EXPECT_TRUE(t.cache.HasKey("ColoringList3"));
    EXPECT_FALSE(t.cache.HasKey("ColoringList4"));
    EXPECT_EQ(t.cache.GetInt("MusicSetting", 1), 1);
    EXPECT_EQ(t.cache.GetString("missing", "none"), "none");
    EXPECT_EQ(t.backing->loads, 1);
    EXPECT_TRUE(t.backing->stores.empty());
}

TEST(PreferenceCache, AKeyHoldsTheKindLastSetAndTheOtherKindReadsAsTheFallback) {
    CacheUnderTest t({{"isPainting", 1}});
    t.cache.SetString("isPainting", "yes");
    EXPECT_EQ(t.cache.GetInt("isPainting", -7), -7);
    EXPECT_EQ(t.cache.GetString("isPainting"), "yes");
    t.cache.SetInt("isPainting", 0);
    EXPECT_EQ(t.cache.GetString("isPainting", "fallback"), "fallback");
    EXPECT_EQ(t.cache.GetInt("isPainting", -7), 0);
}

TEST(PreferenceCache, FlushHandsOnlyTheChangedEntriesInOneCall) {
    CacheUnderTest t(
        {{"Theme", 1}, {"ColoringList0", std::string("AAAA")}, {"ColoringList1", std::string("BBBB")}});
    t.cache.SetString("ColoringList1", "CCCC");
    t.cache.SetInt("screenShotNumber", 4);
    t.cache.SetInt("Theme", 1);                 // the value it already has
    t.cache.SetString("ColoringList0", "AAAA"); // likewise
    ASSERT_TRUE(t.cache.Flush());
    ASSERT_EQ(t.backing->stores.size(), 1U);
    EXPECT_EQ(KeysOf(t.backing->stores[0]), (std::set<std::string>{"ColoringList1", "screenShotNumber"}));
    EXPECT_EQ(t.backing->stores[0].at("ColoringList1"), PreferenceValue(std::string("CCCC")));
    EXPECT_EQ(t.backing->stores[0].at("screenShotNumber"), PreferenceValue(4));

    ASSERT_TRUE(t.cache.Flush());
    EXPECT_EQ(t.backing->stores.size(), 1U) << "nothing changed, nothing to store";
    t.cache.SetInt("Theme", 3);
    ASSERT_TRUE(t.cache.Flush());
    ASSERT_EQ(t.backing->stores.size(), 2U);
    EXPECT_EQ(KeysOf(t.backing->stores[1]), (std::set<std::string>{"Theme"}));
}

TEST(PreferenceCache, AFailedFlushKeepsItsChangesForTheNextOne) {
    CacheUnderTest t({});
    t.cache.SetString("ColoringList2", "picture");
    t.backing->failing = true;
    EXPECT_FALSE(t.cache.Flush());
    EXPECT_EQ(t.cache.GetString("ColoringList2"), "picture") << "the entry stays in memory";
    t.cache.SetInt("Theme", 2);
    t.backing->failing = false;
    ASSERT_TRUE(t.cache.Flush());
    ASSERT_EQ(t.backing->stores.size(), 2U);
    EXPECT_EQ(KeysOf(t.backing->stores[1]), (std::set<std::string>{"ColoringList2", "Theme"}));
    EXPECT_EQ(t.cache.PendingChanges(), 0U);
}

} // namespace
} // namespace quillory
