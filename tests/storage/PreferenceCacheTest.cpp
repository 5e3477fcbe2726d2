/*
 * Pins down when PreferenceCache goes to its storage and what it holds in memory, using a fake
 * backing that counts calls. Each test builds a CacheUnderTest from a map of stored entries,
 * drives the cache through its getters, setters and Flush, then looks at the backing's records of
 * reads and stores. The backing's `failing` and `damaged` can be changed in mid-test, so one cache
 * can meet a failure and then a recovery. Between them the tests cover reading on demand, flushing
 * changes only, retrying after a failure and the byte budget for texts.
 */
#include "engine/PreferenceCache.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>

namespace quillory {
namespace {

// Holds stored entries, records every Open, Read and Store call, and can be told to fail. A key in
// `damaged` is listed by Open but does not read back.
class RecordingBacking : public PreferenceBacking {
public:
    explicit RecordingBacking(std::map<std::string, PreferenceValue> stored,
                              StorageAccess access = StorageAccess::Writable)
        : stored_(std::move(stored)), access_(access) {}
    // Damaged keys are listed like the others, with the kind of their stored value, so the cache
    // can learn of the damage only through Read.
    PreferenceIndex Open() override {
        ++opens;
        PreferenceIndex index{{}, access_};
        for (const auto& [key, value] : stored_) {
            index.keys.push_back({key, KindOf(value)});
        }
        return index;
    }
    std::optional<PreferenceValue> Read(std::string_view key) override {
        // Counted before the lookup, so a read that finds nothing or meets a damaged entry counts
        // too.
        ++reads[std::string(key)];
        const auto found = stored_.find(std::string(key));
        if (found == stored_.end() || damaged.contains(found->first)) {
            return std::nullopt;
        }
        return found->second;
    }
    bool Store(std::span<const PreferenceChange> changes) override {
        // The changes are copied into a map of their own, so the record outlives the span and its
        // keys come out sorted.
        std::map<std::string, PreferenceValue> call;
        for (const PreferenceChange& change : changes) {
            call.emplace(std::string(change.key), change.value);
        }
        // A failing call leaves the stored entries as they were but is still recorded below, so
        // `stores` counts attempts, not successes.
        if (!failing) {
            for (const auto& [key, value] : call) {
                stored_.insert_or_assign(key, value);
            }
        }
        stores.push_back(std::move(call));
        return !failing;
    }
    // Looks the key up without inserting it, since an entry added here would make a later
    // `reads.empty()` check fail.
    int ReadsOf(const std::string& key) const { return reads.contains(key) ? reads.at(key) : 0; }

    int opens = 0;
    std::map<std::string, int> reads;
    std::set<std::string> damaged;
    bool failing = false;
    std::vector<std::map<std::string, PreferenceValue>> stores;

private:
    std::map<std::string, PreferenceValue> stored_;
    StorageAccess access_;
};

struct CacheUnderTest {
    explicit CacheUnderTest(std::map<std::string, PreferenceValue> stored,
                            StorageAccess access = StorageAccess::Writable,
                            size_t keptBytes = PreferenceCache::kKeptBytes)
        : backing(new RecordingBacking(std::move(stored), access)),
          cache(std::unique_ptr<PreferenceBacking>(backing), keptBytes) {}
    // Must be declared before `cache`: members are initialised in declaration order, and the cache
    // takes ownership of this pointer. It stays valid for as long as the cache keeps its backing.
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

TEST(PreferenceCache, ReadsNoValueAtStartAndEachValueOnceWhenFirstAskedFor) {
    CacheUnderTest t(
        {{"Theme", 2}, {"ColoringList3", std::string("////")}, {"ColoringList4", std::string("AAAA")}});
    EXPECT_EQ(t.backing->opens, 1);
    EXPECT_TRUE(t.backing->reads.empty()) << "start-up read a value";
    EXPECT_TRUE(t.cache.HasKey("ColoringList3"));
    EXPECT_FALSE(t.cache.HasKey("ColoringList5"));
    EXPECT_TRUE(t.backing->reads.empty()) << "HasKey read a value";
    EXPECT_EQ(t.cache.GetString("ColoringList3"), "////");
    EXPECT_EQ(t.cache.GetString("ColoringList3"), "////");
    EXPECT_EQ(t.cache.GetInt("Theme"), 2);
    EXPECT_EQ(t.cache.GetInt("Theme"), 2);
    EXPECT_EQ(t.backing->ReadsOf("ColoringList3"), 1);
    EXPECT_EQ(t.backing->ReadsOf("Theme"), 1);
    EXPECT_EQ(t.backing->ReadsOf("ColoringList4"), 0) << "a picture nobody asked for was read";
    // The entry exists but is text, so the caller's fallback comes back. The kind was listed by
    // Open, so the value need not be read to know this.
    EXPECT_EQ(t.cache.GetInt("ColoringList4", 7), 7) << "a string read as an integer";
    EXPECT_EQ(t.backing->ReadsOf("ColoringList4"), 0) << "the kind alone answers that";
    EXPECT_EQ(t.cache.GetInt("MusicSetting", 1), 1);
    EXPECT_EQ(t.cache.GetString("missing", "none"), "none");
    EXPECT_TRUE(t.backing->stores.empty());
}

TEST(PreferenceCache, AValueThatDoesNotReadBackIsForgottenAndReadsAsTheFallback) {
    CacheUnderTest t({{"ColoringList0", std::string("////")}, {"Theme", 3}});
    // Set after the cache has opened its backing, which makes no difference because Open does not
    // look at `damaged`.
    t.backing->damaged = {"ColoringList0", "Theme"};
    EXPECT_TRUE(t.cache.HasKey("ColoringList0")) << "listed until it is read";
    EXPECT_EQ(t.cache.GetString("ColoringList0", "white"), "white");
    EXPECT_FALSE(t.cache.HasKey("ColoringList0"));
    EXPECT_EQ(t.cache.GetString("ColoringList0", "white"), "white");
    EXPECT_EQ(t.backing->ReadsOf("ColoringList0"), 1) << "a damaged row is read once";
    EXPECT_EQ(t.cache.GetInt("Theme", -1), -1);
    t.cache.SetString("ColoringList0", "new picture");
    EXPECT_EQ(t.cache.GetString("ColoringList0"), "new picture");
    ASSERT_TRUE(t.cache.Flush());
    // Theme was also found damaged but is missing from this call: forgetting an entry is not a
    // change to be stored. Only the key that was set again is written.
    EXPECT_EQ(KeysOf(t.backing->stores.at(0)), (std::set<std::string>{"ColoringList0"}));
}

TEST(PreferenceCache, AKeyHoldsTheKindLastSetAndTheOtherKindReadsAsTheFallback) {
    // The stored integer is replaced by a text and then by an integer again. A getter of the wrong
    // kind must give its fallback, neither a converted value nor the one held before.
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
    // Neither this entry nor ColoringList0 has been read so far, so the cache cannot take an
    // unread entry for a changed one. Both must be absent from the flush below.
    t.cache.SetInt("Theme", 1);                 // the value it already has, not read yet
    t.cache.SetString("ColoringList0", "AAAA"); // likewise
    ASSERT_TRUE(t.cache.Flush());
    ASSERT_EQ(t.backing->stores.size(), 1U);
    EXPECT_EQ(KeysOf(t.backing->stores[0]), (std::set<std::string>{"ColoringList1", "screenShotNumber"}));
    EXPECT_EQ(t.backing->stores[0].at("ColoringList1"), PreferenceValue(std::string("CCCC")));
    EXPECT_EQ(t.backing->stores[0].at("screenShotNumber"), PreferenceValue(4));

    // A flush with no changes reports success without calling Store, so the number of calls stays
    // at one.
    ASSERT_TRUE(t.cache.Flush());
    EXPECT_EQ(t.backing->stores.size(), 1U) << "nothing changed, nothing to store";
    t.cache.SetInt("Theme", 3);
    ASSERT_TRUE(t.cache.Flush());
    ASSERT_EQ(t.backing->stores.size(), 2U);
    EXPECT_EQ(KeysOf(t.backing->stores[1]), (std::set<std::string>{"Theme"}));
}

TEST(PreferenceCache, AFailedFlushKeepsItsChangesForTheNextOne) {
    CacheUnderTest t({});
    EXPECT_TRUE(t.cache.Keeping());
    t.cache.SetString("ColoringList2", "picture");
    t.backing->failing = true;
    EXPECT_FALSE(t.cache.Flush());
    EXPECT_FALSE(t.cache.Keeping());
    EXPECT_EQ(t.cache.GetString("ColoringList2"), "picture") << "the entry stays in memory";
    // Set between the failed flush and the next one, so the retry has to carry the old change and
    // this new one together.
    t.cache.SetInt("Theme", 2);
    EXPECT_EQ(t.cache.PendingKeys(PreferenceKind::String), (std::vector<std::string>{"ColoringList2"}));
    EXPECT_EQ(t.cache.PendingKeys(PreferenceKind::Integer), (std::vector<std::string>{"Theme"}));
    t.backing->failing = false;
    ASSERT_TRUE(t.cache.Flush());
    EXPECT_TRUE(t.cache.Keeping());
    // The first of the two calls is the failed attempt, which is why the retry is looked up at
    // index 1.
    ASSERT_EQ(t.backing->stores.size(), 2U);
    EXPECT_EQ(KeysOf(t.backing->stores[1]), (std::set<std::string>{"ColoringList2", "Theme"}));
    EXPECT_EQ(t.cache.PendingChanges(), 0U);
    EXPECT_TRUE(t.cache.PendingKeys(PreferenceKind::String).empty());
}

TEST(PreferenceCache, StorageThatCannotBeWrittenAtStartIsTriedAgainAtEveryFlushEvenWithNothingToWrite) {
    // Keeping() starts out false here because Open reported read-only access, before any flush has
    // failed.
    CacheUnderTest t({{"ColoringList0", std::string("saved")}}, StorageAccess::ReadOnly);
    EXPECT_FALSE(t.cache.Keeping()) << "nothing new would be kept";
    EXPECT_EQ(t.cache.GetString("ColoringList0"), "saved") << "what is stored still reads";
    t.backing->failing = true;
    EXPECT_TRUE(t.cache.Flush()) << "with nothing to write, nothing was lost";
    EXPECT_FALSE(t.cache.Keeping());
    t.backing->failing = false;
    EXPECT_TRUE(t.cache.Flush());
    EXPECT_TRUE(t.cache.Keeping()) << "storage came back";
    // One failed and one successful attempt, both with no changes to write. Only the success makes
    // Keeping() true, and from then on an empty flush no longer reaches the backing.
    EXPECT_EQ(t.backing->stores.size(), 2U);
    EXPECT_TRUE(t.cache.Flush());
    EXPECT_EQ(t.backing->stores.size(), 2U) << "a healthy store is not called with nothing to write";
}

// Ten-byte texts under a budget of 25 bytes: two are kept, the third read lets go of the one used
// least lately, and a text let go reads again from storage.
TEST(PreferenceCache, PastItsBudgetTheTextUsedLeastLatelyIsLetGoAndReadAgainWhenAsked) {
    CacheUnderTest t(
        {{"A", std::string(10, 'a')}, {"B", std::string(10, 'b')}, {"C", std::string(10, 'c')}, {"Theme", 2}},
        StorageAccess::Writable, 25);
    EXPECT_EQ(t.cache.GetString("A"), std::string(10, 'a'));
    EXPECT_EQ(t.cache.GetString("B"), std::string(10, 'b'));
    EXPECT_EQ(t.cache.GetString("A"), std::string(10, 'a')); // A is now the later used
    EXPECT_EQ(t.cache.GetInt("Theme"), 2);
    // A and B take ten bytes each; Theme has been read as well but adds nothing to the count.
    EXPECT_EQ(t.cache.KeptBytes(), 20U);
    // C would bring the total to 30, over the budget of 25, so B goes and 20 remain. Had the
    // second read of A not counted as a use, A would have gone instead.
    EXPECT_EQ(t.cache.GetString("C"), std::string(10, 'c'));
    EXPECT_EQ(t.cache.KeptBytes(), 20U);
    EXPECT_EQ(t.backing->ReadsOf("A"), 1) << "A was used later than B and stays";
    EXPECT_EQ(t.cache.GetString("B"), std::string(10, 'b'));
    EXPECT_EQ(t.backing->ReadsOf("B"), 2) << "B was let go, so it is read again";
    EXPECT_TRUE(t.cache.HasKey("B"));
    EXPECT_EQ(t.cache.GetInt("Theme"), 2);
    EXPECT_EQ(t.backing->ReadsOf("Theme"), 1) << "numbers are not let go";
}

// A change is the only copy until a flush succeeds, so the budget never lets it go; once storage
// has it, it is held like a text read from storage.
TEST(PreferenceCache, AChangeIsNeverLetGoUntilAFlushHasStoredIt) {
    CacheUnderTest t({{"B", std::string(10, 'b')}}, StorageAccess::Writable, 15);
    t.cache.SetString("A", std::string(20, 'x')); // over the budget alone
    // Reading B puts a text under the budget while the 20-byte change is waiting, a moment at
    // which the cache might let something go. The change must survive this and the failed flush
    // that follows.
    EXPECT_EQ(t.cache.GetString("B"), std::string(10, 'b'));
    t.backing->failing = true;
    EXPECT_FALSE(t.cache.Flush());
    EXPECT_EQ(t.cache.GetString("A"), std::string(20, 'x'));
    EXPECT_EQ(t.backing->ReadsOf("A"), 0) << "a change is held, not read";
    t.backing->failing = false;
    ASSERT_TRUE(t.cache.Flush());
    // Once stored, A falls under the budget like any other text, and at 20 bytes it cannot stay
    // within 15.
    EXPECT_LE(t.cache.KeptBytes(), 15U);
    // A text larger than the whole budget must still be returned in full, even if it cannot be
    // kept afterwards.
    EXPECT_EQ(t.cache.GetString("A"), std::string(20, 'x')) << "let go after the flush, read back as stored";
    EXPECT_EQ(t.cache.GetString("B"), std::string(10, 'b'));
    EXPECT_EQ(t.cache.PendingChanges(), 0U);
}

// A text read, then changed, is counted once: as a change while it waits, as kept once stored.
TEST(PreferenceCache, AChangedTextIsNoLongerCountedAsKeptUntilItIsStored) {
    CacheUnderTest t({{"A", std::string(10, 'a')}});
    EXPECT_EQ(t.cache.GetString("A"), std::string(10, 'a'));
    EXPECT_EQ(t.cache.KeptBytes(), 10U);
    t.cache.SetString("A", std::string(4, 'z'));
    EXPECT_EQ(t.cache.KeptBytes(), 0U);
    // A second change while the first still waits: the ten bytes read at the start were already
    // taken off and must not be taken off again. The count runs 10, 0, 0, and then 6 after the
    // flush, the size of the last text alone.
    t.cache.SetString("A", std::string(6, 'y'));
    EXPECT_EQ(t.cache.KeptBytes(), 0U);
    ASSERT_TRUE(t.cache.Flush());
    EXPECT_EQ(t.cache.KeptBytes(), 6U);
}

} // namespace
} // namespace quillory
