#include "engine/PreferenceCache.h"

namespace quillory {

PreferenceCache::PreferenceCache(std::unique_ptr<PreferenceBacking> backing) : backing_(std::move(backing)) {
    PreferenceIndex index = backing_->Open();
    for (StoredKey& stored : index.keys) {
        entries_.insert_or_assign(std::move(stored.key), Entry{stored.kind, std::nullopt});
    }
    keeping_ = index.access == StorageAccess::Writable;
}

bool PreferenceCache::HasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

const PreferenceValue* PreferenceCache::Value(std::string_view key, PreferenceKind kind) const {
    const auto found = entries_.find(key);
    if (found == entries_.end() || found->second.kind != kind) {
        return nullptr;
    }
    std::optional<PreferenceValue>& value = found->second.value;
    if (!value) {
        value = backing_->Read(key);
        if (!value || KindOf(*value) != kind) {
            entries_.erase(found);
            return nullptr;
        }
    }
    return &*value;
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
    const PreferenceKind kind = KindOf(value);
    entries_.insert_or_assign(std::string(key), Entry{kind, std::move(value)});
    changed_.emplace(key);
}

bool PreferenceCache::Flush() {
    if (changed_.empty() && keeping_) {
        return true;
    }
    std::vector<PreferenceChange> changes;
    changes.reserve(changed_.size());
    for (const std::string& key : changed_) {
        changes.push_back({key, *entries_.find(key)->second.value});
    }
    keeping_ = backing_->Store(changes);
    if (keeping_) {
        changed_.clear();
    }
    // With nothing to write, nothing was lost.
    return keeping_ || changes.empty();
}

bool PreferenceCache::Keeping() const {
    return keeping_;
}

size_t PreferenceCache::PendingChanges() const {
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
