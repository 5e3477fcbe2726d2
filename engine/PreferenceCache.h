// The preference store as components see it. At start it learns only which keys are stored and
// of what kind; a value is read from its backing the first time it is asked for and kept in
// memory after, so start-up costs the same however many pictures are stored. Flush hands the
// entries changed since the last successful flush to the backing in one call, so saving one
// picture never rewrites the others.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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
    // While storage cannot be written, every flush tries it again, one with nothing to write too.
    bool Flush() override;
    bool Keeping() const override;

    // How many entries wait for the next flush.
    size_t PendingChanges() const;
    // The keys of one kind that wait for a flush that succeeds, in key order.
    std::vector<std::string> PendingKeys(PreferenceKind kind) const;

private:
    struct Entry {
        PreferenceKind kind{};
        std::optional<PreferenceValue> value; // nothing: not read from storage yet
    };

    // The value of an entry of this kind, read from storage if need be; nullptr when there is
    // none. A row that turns out damaged when read is forgotten, as if it had never been stored.
    const PreferenceValue* Value(std::string_view key, PreferenceKind kind) const;
    void Set(std::string_view key, PreferenceValue value);

    std::unique_ptr<PreferenceBacking> backing_;
    mutable std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> changed_;
    bool keeping_ = false;
};

} // namespace quillory
