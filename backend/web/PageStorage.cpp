#include "backend/web/PageStorage.h"

#include <emscripten.h>
#include <utility>

#include "backend/web/WebPage.h"

namespace quillory {

namespace {

struct StorageState {
    std::string folder;
    bool leaving = false; // inside SyncBeforeLeaving: write-backs wait for its own write
    std::function<void(bool)> loaded;
    uint64_t syncs = 0;
    bool read = false; // the folder came in from IndexedDB
    bool lastWriteFailed = false;
};

StorageState& State() {
    static StorageState state;
    return state;
}

// The IndexedDB side, in JavaScript (kept as written: clang-format would take it for C++).
// clang-format off
EM_JS(void, MountAndLoad, (const char* folder), {
    const path = UTF8ToString(folder);
    // Without IndexedDB (a private window, storage switched off) IDBFS would abort the app: the
    // folder then stays in memory, for this visit.
    if (!(window.indexedDB || window.webkitIndexedDB)) {
        FS.mkdirTree(path);
        _quillory_storage_loaded(0);
        return;
    }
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
            if (error) {
                _quillory_storage_failed();
            } else {
                _quillory_storage_synced();
            }
            if (storage.again) write();
        });
    };
    write();
});
// Leaving: the page may be gone before IDBFS's own write-back has opened its transactions, so
// one is opened now, while the page still runs, on the database IDBFS opened for the read-in,
// with every file and folder as they are (commit() sends it off at once where there is one).
EM_JS(void, WriteBeforeLeaving, (const char* folder), {
    const path = UTF8ToString(folder);
    const db = IDBFS.dbs[path];
    if (!db) return;
    let transaction;
    try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    } catch (error) {
        return;
    }
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    const pending = [path];
    while (pending.length) {
        const next = pending.pop();
        const stat = FS.stat(next);
        if (FS.isDir(stat.mode)) {
            FS.readdir(next).filter(function(name) { return name !== "." && name !== ".."; })
                .forEach(function(name) { pending.push(PATH.join2(next, name)); });
        }
        IDBFS.loadLocalEntry(next, function(error, entry) { if (!error) store.put(entry, next); });
    }
    transaction.oncomplete = function() { _quillory_storage_synced(); };
    if (transaction.commit) transaction.commit();
});
// clang-format on

} // namespace

void PageStorage::Load(const std::string& folder, std::function<void(bool)> loaded) {
    State().folder = folder;
    State().loaded = std::move(loaded);
    MountAndLoad(folder.c_str());
}

void PageStorage::Sync() {
    if (!State().leaving) {
        WriteBack();
    }
}

void PageStorage::SyncBeforeLeaving(const std::function<void()>& store) {
    State().leaving = true;
    store();
    State().leaving = false;
    WriteBeforeLeaving(State().folder.c_str());
}

uint64_t PageStorage::SyncCount() {
    return State().syncs;
}

bool PageStorage::Lasting() {
    return State().read && !State().lastWriteFailed;
}

} // namespace quillory

// Called by the page's IndexedDB code (MountAndLoad, WriteBack, WriteBeforeLeaving).
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_loaded(int ok) {
    quillory::State().read = ok != 0;
    if (auto loaded = std::exchange(quillory::State().loaded, nullptr)) {
        loaded(ok != 0);
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_synced() {
    quillory::State().lastWriteFailed = false;
    quillory::page::PublishSynced(++quillory::State().syncs);
}

extern "C" EMSCRIPTEN_KEEPALIVE void quillory_storage_failed() {
    quillory::State().lastWriteFailed = true;
}
