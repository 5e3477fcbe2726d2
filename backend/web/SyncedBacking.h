// A preference backing that tells someone after every store that reached it: the web build
// checkpoints the database there and writes the page's storage back to IndexedDB, so what a
// flush made durable in memory becomes durable in the browser too.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/PreferenceBacking.h"

namespace quillory {

class SyncedBacking : public PreferenceBacking {
public:
    SyncedBacking(std::unique_ptr<PreferenceBacking> inner, std::function<void()> afterStore)
        : inner_(std::move(inner)), afterStore_(std::move(afterStore)) {}

    PreferenceIndex Open() override { return inner_->Open(); }
    std::optional<PreferenceValue> Read(std::string_view key) override { return inner_->Read(key); }
    bool Store(std::span<const PreferenceChange> changes) override {
        const bool stored = inner_->Store(changes);
        if (stored && !changes.empty()) {
            afterStore_();
        }
        return stored;
    }

private:
    std::unique_ptr<PreferenceBacking> inner_;
    std::function<void()> afterStore_;
};

} // namespace quillory
