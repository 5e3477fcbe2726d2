// The page the app runs in: its size in device pixels, the notices it gives when it goes out of
// sight, the read-only hook tests watch (window.quillory), and the few things the app asks of
// the browser: to keep its storage, to open a page in a new tab, to hand a file to the user.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

namespace quillory {

struct PageSize {
    int width = 0; // device pixels: CSS pixels times devicePixelRatio
    int height = 0;
    int cssWidth = 0;
    int cssHeight = 0;
    friend bool operator==(const PageSize&, const PageSize&) = default;
};

namespace page {

// The visible page (the canvas covers it all).
PageSize Size();

// `hidden` runs at once, from the browser's event, when the page is hidden (visibilitychange)
// or being left (pagehide): the frames may never run again, so what it stores must happen then.
void OnHidden(std::function<void()> hidden);

// window.quillory.ready turns true; frames counts the frames drawn so far, frameMs is how long
// the last one took the app (input to present), firstFrameMs when the first was drawn (in ms
// since the page's navigation began).
void PublishReady();
void PublishFrame(uint64_t frames, double milliseconds);
// window.quillory.synced: how many times the store reached IndexedDB.
void PublishSynced(uint64_t syncs);
// window.quillory.keeping: whether the pictures are being kept beyond this visit (the storage
// warning shows when not).
void PublishKeeping(bool keeping);

// Asks the browser not to evict the page's storage (navigator.storage.persist), once a run.
void AskToKeepStorage();

// Opens the URL in a new tab, with no way back to this page (noopener).
void OpenInNewTab(std::string_view url);

// Offers the bytes as a file: the Web Share API with files where the browser has it, a download
// otherwise. Both need the page to have been touched a moment before.
void OfferFile(std::span<const uint8_t> bytes, std::string_view name, std::string_view mimeType,
               std::string_view title, std::string_view text);

} // namespace page

} // namespace quillory
