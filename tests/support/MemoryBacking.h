// Preference storage in memory for tests: keeps what was stored, counts flushes and reads, can be
// told to fail.
#pragma once

#include <map>
#include <string>

#include "engine/PreferenceBacking.h"

namespace quillory::testing {

// Kept outside the backing so that a test can fill it beforehand, read it afterwards or pass it to
// a second backing as a later run.
struct StoredPreferences {
    std::map<std::string, PreferenceValue> entries;
    int stores = 0;
    int reads = 0;
    // Consulted at each Open and Store, so it can change mid-test; Read ignores it.
    bool fail = false;
};

class MemoryBacking : public PreferenceBacking {
public:
    explicit MemoryBacking(StoredPreferences& stored) : stored_(stored) {}

    PreferenceIndex Open() override {
        PreferenceIndex index{{}, stored_.fail ? StorageAccess::ReadOnly : StorageAccess::Writable};
        for (const auto& [key, value] : stored_.entries) {
            index.keys.push_back({key, KindOf(value)});
        }
        return index;
    }
    std::optional<PreferenceValue> Read(std::string_view key) override {
        // Counted before the lookup, so a missing key counts too.
        ++stored_.reads;
        const auto found = stored_.entries.find(std::string(key));
        return found != stored_.entries.end() ? std::optional(found->second) : std::nullopt;
    }
    bool Store(std::span<const PreferenceChange> changes) override {
        // Refused before anything changes: neither the entries nor the count show a failed batch.
        if (stored_.fail) {
            return false;
        }
        ++stored_.stores;
        for (const PreferenceChange& change : changes) {
            // Keys outside the batch stay; for a repeated key the last change wins.
            stored_.entries[std::string(change.key)] = change.value;
        }
        return true;
    }

private:
    // Must outlive this object.
    StoredPreferences& stored_;
};

} // namespace quillory::testing
