/*
 * Answers reads from a map of entries whose values are fetched from the backing on demand, and
 * collects writes until Flush. A text in memory is either a copy of what storage has, counted in
 * keptBytes_ and free to be let go, or a change listed in changed_, which is not counted and must
 * stay. Set moves an entry from the first state to the second, and a successful Flush moves it
 * back.
 */
#include "engine/PreferenceCache.h"

namespace quillory {

namespace {

// What a value costs to keep: a number, nothing worth counting.
size_t TextBytes(const PreferenceValue& value) {
    const auto* text = std::get_if<std::string>(&value);
    return text != nullptr ? text->size() : 0;
}

} // namespace

PreferenceCache::PreferenceCache(std::unique_ptr<PreferenceBacking> backing, size_t keptBytes)
    : backing_(std::move(backing)), budget_(keptBytes) {
    PreferenceIndex index = backing_->Open();
    for (StoredKey& stored : index.keys) {
        entries_.insert_or_assign(std::move(stored.key), Entry{stored.kind, std::nullopt});
    }
    keeping_ = index.access == StorageAccess::Writable;
}

bool PreferenceCache::HasKey(std::string_view key) const {
    // Answers from the list of entries alone, without reading the value.
    return entries_.find(key) != entries_.end();
}

// The pointer leads into entries_ and holds only until a later read, write or flush drops or
// replaces that value, so callers copy from it at once.
const PreferenceValue* PreferenceCache::Value(std::string_view key, PreferenceKind kind) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.kind != kind) {
        return nullptr;
    }
    Entry& entry = found->second;
    entry.lastUse = ++uses_;
    if (!entry.value) {
        entry.value = backing_->Read(key);
        if (!entry.value || KindOf(*entry.value) != kind) {
            entries_.erase(found);
            return nullptr;
        }
        keptBytes_ += TextBytes(*entry.value);
        // The text just read is spared, since the caller is about to use it; a single text larger
        // than the budget therefore stays.
        LetGoPastBudget(key);
    }
    return &*entry.value;
}

void PreferenceCache::LetGoPastBudget(std::string_view keep) const {
    while (keptBytes_ > budget_) {
        Entry* oldest = nullptr;
        for (auto& [key, entry] : entries_) {
            // Numbers are passed over because dropping them frees nothing, and changed entries
            // because memory holds their only copy. With a budget of 10 and texts of 6, 5 and 4
            // bytes, oldest first, dropping the 6 leaves 9 and ends the loop.
            if (entry.value && TextBytes(*entry.value) > 0 && key != keep && !changed_.contains(key) &&
                (oldest == nullptr || entry.lastUse < oldest->lastUse)) {
                oldest = &entry;
            }
        }
        if (oldest == nullptr) {
            return;
        }
        keptBytes_ -= TextBytes(*oldest->value);
        // Only the value goes; the entry keeps its key and kind, so the key still exists and can
        // be read again.
        oldest->value.reset();
    }
}

int PreferenceCache::GetInt(std::string_view key, int fallback) const {
    const PreferenceValue* value = Value(key, PreferenceKind::Integer);
    return value != nullptr ? std::get<int>(*value) : fallback;
}

std::string PreferenceCache::GetString(std::string_view key, std::string_view fallback) const {
    const PreferenceValue* value = Value(key, PreferenceKind::String);
    return value != nullptr ? std::get<std::string>(*value) : std::string(fallback);
}

void PreferenceCache::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PreferenceCache::SetString(std::string_view key, std::string value) {
    Set(key, std::move(value));
}

void PreferenceCache::Set(std::string_view key, PreferenceValue value) {
    // Storing what is already there changes nothing on disk either; a stored value not read yet is
    // read to tell.
    if (const PreferenceValue* current = Value(key, KindOf(value)); current != nullptr && *current == value) {
        return;
    }
    // Looked up afresh, because Value may have erased the entry. Bytes are taken off only for a
    // counted copy: an unread value was never added, and a changed one was already taken off.
    const auto found = entries_.find(key);
    if (found != entries_.end() && found->second.value && !changed_.contains(key)) {
        keptBytes_ -= TextBytes(*found->second.value); // held from now on as a change, not as a copy
    }
    const PreferenceKind kind = KindOf(value);
    entries_.insert_or_assign(std::string(key), Entry{kind, std::move(value), ++uses_});
    changed_.emplace(key);
}

bool PreferenceCache::Flush() {
    if (changed_.empty() && keeping_) {
        return true;
    }
    std::vector<PreferenceChange> changes;
    changes.reserve(changed_.size());
    for (const std::string& key : changed_) {
        // Needs no check: Set gives each changed key a value, and neither Value nor
        // LetGoPastBudget removes it while the key is in changed_.
        changes.push_back({key, *entries_.find(key)->second.value});
    }
    keeping_ = backing_->Store(changes);
    if (keeping_) {
        for (const PreferenceChange& change : changes) {
            keptBytes_ += TextBytes(change.value); // storage has them now: they may be let go
        }
        // Cleared after the loop, whose keys are views into this set, and before letting go, which
        // would otherwise pass over these entries.
        changed_.clear();
        LetGoPastBudget({});
    }
    // With nothing to write, nothing was lost.
    return keeping_ || changes.empty();
}

bool PreferenceCache::Keeping() const {
    return keeping_;
}

size_t PreferenceCache::PendingChanges() const {
    // Counts keys, not calls: a key set twice counts once, and one set back to its stored value
    // still counts.
    return changed_.size();
}

std::vector<std::string> PreferenceCache::PendingKeys(PreferenceKind kind) const {
    std::vector<std::string> keys;
    for (const std::string& key : changed_) {
        if (entries_.find(key)->second.kind == kind) {
            keys.push_back(key);
        }
    }
    return keys;
}

} // namespace quillory
