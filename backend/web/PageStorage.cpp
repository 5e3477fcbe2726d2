#include "backend/web/PageStorage.h"

#include <emscripten.h>
#include <utility>

#include "backend/web/WebPage.h"

namespace quillory {

namespace {

struct StorageState {
    std::function<void(bool)> loaded;
    uint64_t syncs = 0;
};

StorageState& State() {
    static StorageState state;
    return state;
}

// The IndexedDB side, in JavaScript (kept as written: clang-format would take it for C++).
// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (error) {
        _quillory_storage_loaded(0);
        return;
    }
    Module.quilloryStorage = { busy: false, again: false };
    FS.syncfs(true, function(error) { _quillory_storage_loaded(error ? 0 : 1); });
});

EM_JS(void, WriteBack, (), {
    const storage = Module.quilloryStorage;
    if (!storage) return;
    if (storage.busy) {
        storage.again = true;
        return;
    }
    const write = function() {
        storage.busy = true;
        storage.again = false;
        FS.syncfs(false, function(error) {
            storage.busy = false;
            if (!error) _quillory_storage_synced();
            if (storage.again) write();
        });
    };
    write();
});
// clang-format on

} // namespace

void PageStorage::Load(const std::string& folder, std::function<void(bool)> loaded) {
    State().loaded = std::move(loaded);
    MountAndLoad(folder.c_str());
}

void PageStorage::Sync() {
    WriteBack();
}

uint64_t PageStorage::SyncCount() {
    return State().syncs;
}

} // namespace quillory

// Called by the page's IndexedDB code (MountAndLoad, WriteBack).
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_loaded(int ok) {
    if (auto loaded = std::exchange(quillory::State().loaded, nullptr)) {
        loaded(ok != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_synced() {
    quillory::page::PublishSynced(++quillory::State().syncs);
}
