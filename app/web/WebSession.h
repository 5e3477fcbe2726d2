// Quillory in a browser page: the same services and scenes as the desktop window, with the page's
// own where a page differs (its storage kept in IndexedDB, its share sheet and gallery, its log),
// and frames that the browser drives. Made once the page's storage has been read in; it then
// lives as long as the page.
#pragma once

#include <memory>

#include "app/DesktopKeptPictures.h"
#include "backend/devices/DesktopPermissions.h"
#include "backend/houseads/HouseAdNetwork.h"
#include "backend/sdl/SdlAssetLoader.h"
#include "backend/sdl/SdlMixerAudio.h"
#include "backend/sdl/SdlWindow.h"
#include "backend/services/DiskFileSystem.h"
#include "backend/services/Lz4Compressor.h"
#include "backend/services/SystemCalendar.h"
#include "backend/services/TurboJpegEncoder.h"
#include "backend/services/ZstdCompressor.h"
#include "backend/web/ConsoleLog.h"
#include "backend/web/WebAppServices.h"
#include "backend/web/WebGallery.h"
#include "backend/web/WebPage.h"
#include "backend/web/WebShareSheet.h"
#include "engine/AssetCache.h"
#include "engine/Engine.h"
#include "engine/PreferenceCache.h"
#include "shell/ParentsGateOpener.h"

namespace quillory {

class WebSession {
public:
    static constexpr const char* kDataFolder = "/quillory";
    static constexpr const char* kCacheFolder = "/tmp/quillory";
    static constexpr const char* kAssetFolder = "/assets";

    // `stored`: whether the data folder is the page's IndexedDB (false: memory only).
    WebSession(PageSize size, bool stored);
    WebSession(const WebSession&) = delete;
    WebSession& operator=(const WebSession&) = delete;
    WebSession(WebSession&&) = delete;
    WebSession& operator=(WebSession&&) = delete;
    ~WebSession() = default;

    // False when the window could not be made or an asset is missing; the reason is in the log.
    bool Start();
    // One animation frame, `seconds` after the last.
    void Frame(double seconds);
    // The page is hidden or being left: the scenes store what they have and it is written back.
    void StoreNow();

private:
    void FollowPage();

    ConsoleLog log_;
    ZstdCompressor compressor_;        // the store's large values: small in IndexedDB
    Lz4Compressor snapshotCompressor_; // the board's undo tiles: fast both ways
    PreferenceCache preferences_;
    SdlMixerAudio audio_;
    SdlAssetLoader assets_;
    AssetCache assetCache_;
    WebAppServices app_;
    DesktopPermissions permissions_;
    WebGallery gallery_;
    WebShareSheet share_;
    TurboJpegEncoder jpeg_;
    DiskFileSystem files_;
    SystemCalendar calendar_;
    HouseAdNetwork houseAds_;
    ParentsGateOpener parents_;
    DesktopKeptPictures pictures_;
    Engine engine_;
    std::unique_ptr<SdlWindow> window_;
    PageSize page_;
    bool stored_;
    bool publishedKeeping_ = true; // what the page's hook says: it starts out true
};

} // namespace quillory
