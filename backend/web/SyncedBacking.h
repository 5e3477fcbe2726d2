// A preference backing that tells someone after every store that reached it: the web build
// checkpoints the database there and writes the page's storage back to IndexedDB, so what a
// flush made durable in memory becomes durable in the browser too. A store that cannot last
// beyond the visit (no IndexedDB, a write-back that failed) is reported as not kept, so the app
// shows its storage warning and keeps the changes to write again.
#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "engine/PreferenceBacking.h"

namespace quillory {

class SyncedBacking : public PreferenceBacking {
public:
    SyncedBacking(std::unique_ptr<PreferenceBacking> inner, std::function<void()> afterStore,
                  std::function<bool()> lasting)
        : inner_(std::move(inner)), afterStore_(std::move(afterStore)), lasting_(std::move(lasting)) {}

    PreferenceIndex Open() override { return inner_->Open(); }
    std::optional<PreferenceValue> Read(std::string_view key) override { return inner_->Read(key); }
    bool Store(std::span<const PreferenceChange> changes) override {
        const bool stored = inner_->Store(changes);
        if (stored && !changes.empty()) {
            afterStore_();
        }
        return stored && (changes.empty() || lasting_());
    }

private:
    std::unique_ptr<PreferenceBacking> inner_;
    std::function<void()> afterStore_;
    std::function<bool()> lasting_;
};

} // namespace quillory
