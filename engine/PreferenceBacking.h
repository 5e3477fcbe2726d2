// Where preference entries live between runs. Open lists every stored key with its kind once, at
// start, and reads no value; Read fetches one value when it is first asked for; Store writes the
// given entries in one all-or-nothing step and leaves every other entry as it is.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace quillory {

// An entry is an integer or a string; a key holds one or the other, the last one set.
using PreferenceValue = std::variant<int, std::string>;

enum class PreferenceKind { Integer, String };

inline PreferenceKind KindOf(const PreferenceValue& value) {
    return std::holds_alternative<int>(value) ? PreferenceKind::Integer : PreferenceKind::String;
}

struct PreferenceEntry {
    std::string key;
    PreferenceValue value;
};

// A key in storage, its value still there.
struct StoredKey {
    std::string key;
    PreferenceKind kind;
};

// Whether what is stored from now on reaches storage.
enum class StorageAccess {
    Writable,
    ReadOnly,    // the stored entries can be read, nothing can be written
    Unavailable, // nothing can be read or written: every entry lives in memory only
};

struct PreferenceIndex {
    std::vector<StoredKey> keys;
    StorageAccess access = StorageAccess::Unavailable;
};

// A changed entry handed to storage: views into the in-memory store, valid during the call.
struct PreferenceChange {
    std::string_view key;
    const PreferenceValue& value;
};

class PreferenceBacking {
public:
    virtual ~PreferenceBacking() = default;
    virtual PreferenceIndex Open() = 0;
    // The value of a key that Open listed; nothing when its row turns out damaged or is gone.
    virtual std::optional<PreferenceValue> Read(std::string_view key) = 0;
    // True when every change is durable; false when none of them was written. Storage that could
    // not be written before is tried again at every call, an empty one included.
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
