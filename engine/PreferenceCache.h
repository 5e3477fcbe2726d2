// The preference store as components see it. At start it learns only which keys are stored and
// of what kind; a value is read from its backing the first time it is asked for and kept in
// memory after, so start-up costs the same however many pictures are stored. What is kept of the
// stored text is bounded: past `keptBytes`, the texts used least lately are let go and read again
// when next asked for, so a long session through many pictures does not hold every one of them.
// A value not yet flushed is never let go. Flush hands the entries changed since the last
// successful flush to the backing in one call, so saving one picture never rewrites the others.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // About seven pictures' records, with the carousels' thumbnails beside them.
    static constexpr size_t kKeptBytes = size_t{16} << 20;

    explicit PreferenceCache(std::unique_ptr<PreferenceBacking> backing, size_t keptBytes = kKeptBytes);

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
    // The bytes of stored text held in memory that storage has as well.
    size_t KeptBytes() const { return keptBytes_; }
    // The keys of one kind that wait for a flush that succeeds, in key order.
    std::vector<std::string> PendingKeys(PreferenceKind kind) const;

private:
    struct Entry {
        PreferenceKind kind{};
        std::optional<PreferenceValue> value; // nothing: not read from storage yet, or let go
        uint64_t lastUse = 0;                 // when it was last read or written, in uses_
    };

    // The value of an entry of this kind, read from storage if need be; nullptr when there is
    // none. A row that turns out damaged when read is forgotten, as if it had never been stored.
    const PreferenceValue* Value(std::string_view key, PreferenceKind kind) const;
    void Set(std::string_view key, PreferenceValue value);
    // Lets go of the stored texts used least lately, all but `keep`'s, until what is kept fits.
    void LetGoPastBudget(std::string_view keep) const;

    std::unique_ptr<PreferenceBacking> backing_;
    mutable std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> changed_;
    size_t budget_;
    mutable size_t keptBytes_ = 0; // of the values read or flushed and not changed since
    mutable uint64_t uses_ = 0;
    bool keeping_ = false;
};

} // namespace quillory
