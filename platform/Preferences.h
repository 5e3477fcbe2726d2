// The persistent key-value store: integer and string entries; Flush writes the entries that
// changed since the last flush to storage in one step, all or nothing. Keeping says whether what
// is set now reaches storage, so the app can tell a parent when pictures are not being kept.
#pragma once

#include <string>
#include <string_view>

namespace quillory {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = delete;
    PreferenceStore& operator=(PreferenceStore&&) = delete;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual void SetString(std::string_view key, std::string value) = 0;
    // Returns false when storage could not be written; the entries stay in memory either way.
    virtual bool Flush() = 0;
    // False from a flush that failed, or from the start when storage cannot be written, until a
    // flush succeeds.
    virtual bool Keeping() const = 0;
};

} // namespace quillory
