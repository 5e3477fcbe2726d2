// The persistent key-value store: integer and string entries kept in memory; Flush writes the
// entries that changed since the last flush to storage in one step, all or nothing.
#pragma once

#include <string>
#include <string_view>

namespace quillory {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string value) = 0;
    // Returns false when storage could not be written; the entries stay in memory either way.
    virtual bool Flush() = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = default;
    PreferenceStore& operator=(const PreferenceStore&) = default;
    PreferenceStore(PreferenceStore&&) = default;
    PreferenceStore& operator=(PreferenceStore&&) = default;
};

} // namespace quillory
