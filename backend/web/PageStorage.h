// The page's own storage: a folder of the in-memory file system kept in IndexedDB (IDBFS). It is
// read in once before the app starts, and written back after each change the app makes durable
// (a flush of the store): one write at a time, a request made during one runs after it, so the
// last state always gets there.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace quillory {

class PageStorage {
public:
    // Mounts IndexedDB at `folder` (made when missing) and starts reading it in; `loaded` runs
    // once that is done, with false when the browser has no IndexedDB (the folder then lives in
    // memory only, for this visit).
    static void Load(const std::string& folder, std::function<void(bool)> loaded);

    // Writes the folder back to IndexedDB, now or after the write in progress.
    static void Sync();
    // The page is being hidden or left: runs `store` (which flushes what must be kept), then writes
    // every file of the folder to IndexedDB in one transaction opened before this returns, so it
    // is under way however soon the page goes. Write-backs asked for inside `store` are left out:
    // a read IDBFS would start for them first needs the page to run on, and the browser would
    // hold this write behind it.
    static void SyncBeforeLeaving(const std::function<void()>& store);

    // Writes that have reached IndexedDB.
    static uint64_t SyncCount();
    // Whether what is written lasts beyond this visit: the folder was read in from IndexedDB and
    // the last write-back did not fail (a full quota, storage taken away).
    static bool Lasting();
};

} // namespace quillory
