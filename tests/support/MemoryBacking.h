// Preference storage in memory for tests: keeps what was stored, counts flushes, can be told to fail.
#pragma once

#include <map>
#include <string>

#include "engine/PreferenceBacking.h"

namespace quillory::testing {

struct StoredPreferences {
    std::map<std::string, PreferenceValue> entries;
    int stores = 0;
    bool fail = false;
};

class MemoryBacking : public PreferenceBacking {
public:
    explicit MemoryBacking(StoredPreferences& stored) : stored_(stored) {}

    std::vector<PreferenceEntry> Load() override {
        std::vector<PreferenceEntry> out;
        for (const auto& [key, value] : stored_.entries) {
            out.push_back({key, value});
        }
        return out;
    }
    bool Store(std::span<const PreferenceChange> changes) override {
        if (stored_.fail) {
            return false;
        }
        ++stored_.stores;
        for (const PreferenceChange& change : changes) {
            stored_.entries[std::string(change.key)] = change.value;
        }
        return true;
    }

private:
    StoredPreferences& stored_;
};

} // namespace quillory::testing
