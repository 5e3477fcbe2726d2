// Where preference entries live between runs. Load gives every stored entry once, at start;
// Store writes the given entries in one all-or-nothing step and leaves every other entry as it is.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillory {

// An entry is an integer or a string; a key holds one or the other, the last one set.
using PreferenceValue = std::variant<int, std::string>;

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;
};

// A changed entry handed to storage: views into the in-memory store, valid during the call.
struct PreferenceChange {
    std::string_view key;
    const PreferenceValue& value;
};

class PreferenceBacking {
public:
    virtual ~PreferenceBacking() = default;
    virtual std::vector<PreferenceEntry> Load() = 0;
    // True when every change is durable; false when none of them was written.
    virtual bool Store(std::span<const PreferenceChange> changes) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    PreferenceBacking() = default;
    PreferenceBacking(const PreferenceBacking&) = default;
    PreferenceBacking& operator=(const PreferenceBacking&) = default;
    PreferenceBacking(PreferenceBacking&&) = default;
    PreferenceBacking& operator=(PreferenceBacking&&) = default;
};

} // namespace quillory
