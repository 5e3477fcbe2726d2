/*
 * Bridges C++ and the browser through small JavaScript functions embedded with EM_JS. Published
 * numbers go through SetHookValue into a state object on Module, and page scripts read them
 * through the frozen window.quillory. In the other direction, visibilitychange and pagehide both
 * end in RunHidden, which runs the one stored handler. The state and the pagehide listener exist
 * only once MakeHook has run, and running it again changes nothing.
 */
#include "backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <string>
#include <utility>

namespace quillory::page {

namespace {

// Leaving a visible page can raise both visibilitychange and pagehide, so the handler may run
// twice for one departure and must bear it.
std::function<void()>& HiddenHandler() {
    static std::function<void()> handler;
    return handler;
}

void RunHidden() {
    if (HiddenHandler()) {
        HiddenHandler()();
    }
}

EM_BOOL OnVisibility(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* /*user*/) {
    if (event->hidden) {
        RunHidden();
    }
    return EM_FALSE;
}

// The page's side, in JavaScript (kept as written: clang-format would take it for C++).
// clang-format off

// The hook is made once, with getters only, so a page script can read it but not change it.
EM_JS(void, MakeHook, (), {
    if (Module.quilloryState) return;
    const state = { frames: 0, ready: false, synced: 0, frameMs: 0, firstFrameMs: 0, keeping: true };
    Module.quilloryState = state;
    window.quillory = Object.freeze({
        get frames() { return state.frames; },
        get ready() { return state.ready; },
        get synced() { return state.synced; },
        get frameMs() { return state.frameMs; },
        get firstFrameMs() { return state.firstFrameMs; },
        get keeping() { return state.keeping; },
    });
    window.addEventListener("pagehide", function() { _quillory_page_hidden(); });
});

// The index picks the field and must match the numbers the Publish functions pass. A value sent
// before MakeHook has run is dropped. Frame count 1 also stamps firstFrameMs, so that time is set
// only if the count passes through exactly 1.
EM_JS(void, SetHookValue, (int which, double value), {
    const state = Module.quilloryState;
    if (!state) return;
    if (which === 0) state.frames = value;
    if (which === 1) state.ready = value !== 0;
    if (which === 2) state.synced = value;
    if (which === 3) state.frameMs = value;
    if (which === 4) state.keeping = value !== 0;
    if (which === 0 && value === 1) state.firstFrameMs = performance.now();
});

EM_JS(int, ViewportCssWidth, (), { return Math.max(1, Math.round(window.innerWidth)); });
EM_JS(int, ViewportCssHeight, (), { return Math.max(1, Math.round(window.innerHeight)); });

EM_JS(void, PersistStorage, (), {
    if (navigator.storage && navigator.storage.persisted && navigator.storage.persist) {
        // Persistence is requested only when it is not already granted; a refusal or an error is
        // ignored.
        navigator.storage.persisted().then(function(kept) {
            if (!kept) return navigator.storage.persist();
        }).catch(function() {});
    }
});

EM_JS(void, OpenTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

// The slice copies the bytes out of the WebAssembly heap and the strings are decoded at once, so
// the caller may free everything on return, although the share or download finishes later.
EM_JS(void, Offer, (const uint8_t* bytes, int size, const char* name, const char* type, const char* title,
                    const char* text), {
    const file = new File([HEAPU8.slice(bytes, bytes + size)], UTF8ToString(name), { type: UTF8ToString(type) });
    const shared = { files: [file], title: UTF8ToString(title), text: UTF8ToString(text) };
    if (navigator.canShare && navigator.share && navigator.canShare({ files: [file] })) {
        // A share that is cancelled or refused ends quietly here, with no download in its place.
        navigator.share(shared).catch(function() {});
        return;
    }
    const url = URL.createObjectURL(file);
    const link = document.createElement("a");
    link.href = url;
    link.download = file.name;
    link.style.display = "none";
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// clang-format on

} // namespace

PageSize Size() {
    const double ratio = emscripten_get_device_pixel_ratio();
    PageSize size;
    size.cssWidth = ViewportCssWidth();
    size.cssHeight = ViewportCssHeight();
    // Adding 0.5 before the cut to int rounds to the nearest pixel: 411 CSS pixels at ratio 2.625
    // give 1078.875, stored as 1079.
    size.width = static_cast<int>(static_cast<double>(size.cssWidth) * ratio + 0.5);
    size.height = static_cast<int>(static_cast<double>(size.cssHeight) * ratio + 0.5);
    return size;
}

void OnHidden(std::function<void()> hidden) {
    MakeHook();
    HiddenHandler() = std::move(hidden);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

void PublishReady() {
    MakeHook();
    SetHookValue(1, 1.0);
}

void PublishFrame(uint64_t frames, double milliseconds) {
    SetHookValue(3, milliseconds);
    SetHookValue(0, static_cast<double>(frames));
}

void PublishSynced(uint64_t syncs) {
    MakeHook();
    SetHookValue(2, static_cast<double>(syncs));
}

void PublishKeeping(bool keeping) {
    SetHookValue(4, keeping ? 1.0 : 0.0);
}

void AskToKeepStorage() {
    PersistStorage();
}

void OpenInNewTab(std::string_view url) {
    OpenTab(std::string(url).c_str());
}

void OfferFile(std::span<const uint8_t> bytes, std::string_view name, std::string_view mimeType,
               std::string_view title, std::string_view text) {
    Offer(bytes.data(), static_cast<int>(bytes.size()), std::string(name).c_str(),
          std::string(mimeType).c_str(), std::string(title).c_str(), std::string(text).c_str());
}

} // namespace quillory::page

// Called by the page's pagehide listener (MakeHook).
extern "C" EMSCRIPTEN_KEEPALIVE void quillory_page_hidden() {
    // C linkage keeps the name unmangled, so JavaScript can call it with just a leading
    // underscore.
    quillory::page::RunHidden();
}
