// The preference store as components see it: every entry lives in memory, loaded once from its
// backing; reads never touch storage. Flush hands the entries changed since the last successful
// flush to the backing in one call, so saving one picture never rewrites the others.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/PreferenceBacking.h"
#include "platform/Preferences.h"

namespace quillory {

class PreferenceCache : public PreferenceStore {
public:
    explicit PreferenceCache(std::unique_ptr<PreferenceBacking> backing);

    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetInt(std::string_view key, int value) override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    void SetString(std::string_view key, std::string value) override;
    // A failed flush keeps its entries marked as changed, so the next flush writes them again.
    bool Flush() override;

    // How many entries wait for the next flush.
    size_t PendingChanges() const;

private:
    void Set(std::string_view key, PreferenceValue value);

    std::unique_ptr<PreferenceBacking> backing_;
    std::map<std::string, PreferenceValue, std::less<>> entries_;
    std::set<std::string, std::less<>> changed_;
};

} // namespace quillory
