#include "engine/PreferenceCache.h"

#include <vector>

namespace quillory {

PreferenceCache::PreferenceCache(std::unique_ptr<PreferenceBacking> backing) : backing_(std::move(backing)) {
    for (PreferenceEntry& entry : backing_->Load()) {
        entries_.insert_or_assign(std::move(entry.key), std::move(entry.value));
    }
}

bool PreferenceCache::HasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }

int PreferenceCache::GetInt(std::string_view key, int fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return fallback;
    }
    const int* value = std::get_if<int>(&found->second);
    return value != nullptr ? *value : fallback;
}

std::string PreferenceCache::GetString(std::string_view key, std::string_view fallback) const {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return std::string(fallback);
    }
    const std::string* value = std::get_if<std::string>(&found->second);
    return value != nullptr ? *value : std::string(fallback);
}

void PreferenceCache::SetInt(std::string_view key, int value) { Set(key, value); }

void PreferenceCache::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

void PreferenceCache::Set(std::string_view key, PreferenceValue value) {
    auto found = entries_.find(key);
    if (found == entries_.end()) {
        entries_.emplace(std::string(key), std::move(value));
    } else if (found->second == value) {
        // Storing what is already there changes nothing on disk either.
        return;
    } else {
        found->second = std::move(value);
    }
    changed_.emplace(key);
}

bool PreferenceCache::Flush() {
    if (changed_.empty()) {
        return true;
    }
    std::vector<PreferenceChange> changes;
    changes.reserve(changed_.size());
    for (const std::string& key : changed_) {
        changes.push_back({key, entries_.find(key)->second});
    }
    if (!backing_->Store(changes)) {
        return false;
    }
    changed_.clear();
    return true;
}

size_t PreferenceCache::PendingChanges() const { return changed_.size(); }

} // namespace quillory
