#include "app/web/WebSession.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "backend/services/SqlitePreferenceFile.h"
#include "backend/web/PageStorage.h"
#include "backend/web/SyncedBacking.h"
#include "scenes/SceneList.h"
#include "scenes/StorageWarningObject.h"

namespace quillory {

namespace {

// Jobs of background work run in the frame itself: 4 ms leaves most of a 60 Hz frame for painting.
constexpr double kInlineWorkSeconds = 0.004;
constexpr uint64_t kSeed = 1;
// The longest step of game time one frame may take: a tab that comes back after minutes away must
// not jump its routines ahead.
constexpr double kMaxFrameSeconds = 0.1;

// The store's file, checkpointed and written back to IndexedDB after every flush that wrote, so
// the copy in the browser is a whole database at all times.
std::unique_ptr<PreferenceBacking> PageStore(Compressor& compressor, Log& log, bool stored) {
    auto file = std::make_unique<SqlitePreferenceFile>(WebSession::kDataFolder, compressor, &log);
    SqlitePreferenceFile* database = file.get();
    return std::make_unique<SyncedBacking>(
        std::move(file),
        [database, stored] {
            database->Checkpoint();
            if (stored) {
                PageStorage::Sync();
            }
        },
        [stored] { return stored && PageStorage::Lasting(); });
}

EngineConfig ConfigFor(PageSize size) {
    EngineConfig config;
    config.width = size.width;
    config.height = size.height;
    config.seed = kSeed;
    config.completions = CompletionTiming::AsFinished;
    config.inlineWork = InlineWork{kInlineWorkSeconds};
    return config;
}

} // namespace

WebSession::WebSession(PageSize size, bool stored)
    : preferences_(PageStore(compressor_, log_, stored)), audio_(&log_),
      assets_(kAssetFolder, &log_, &audio_), assetCache_(assets_),
      app_(size.width, size.height, kDataFolder, kCacheFolder, log_), permissions_(log_),
      gallery_(std::string(kDataFolder) + "/Gallery", log_), share_(log_),
      pictures_(std::string(kDataFolder) + "/Pictures"), engine_(ConfigFor(size)), page_(size),
      stored_(stored) {
    engine_.SetPreferences(&preferences_);
    engine_.SetAudio(&audio_);
    engine_.SetAppServices(&app_);
    engine_.SetLog(&log_);
    engine_.SetAssets(&assetCache_);
    engine_.SetCompressor(&snapshotCompressor_);
    houseAds_.Attach(engine_.GetServices());
    engine_.SetPermissions(&permissions_);
    engine_.SetGallery(&gallery_);
    engine_.SetShareSheet(&share_);
    engine_.SetJpegEncoder(&jpeg_);
    engine_.SetFileSystem(&files_);
    engine_.SetCalendar(&calendar_);
    engine_.SetAdNetwork(&houseAds_);
    parents_.Attach(engine_.GetServices());
    engine_.SetParentsCheck(&parents_);
    pictures_.Attach(engine_.GetServices());
    engine_.SetKeptPictures(&pictures_);
    for (SceneEntry& scene : AllScenes()) {
        engine_.RegisterScene(std::move(scene.name), std::move(scene.build));
    }
}

bool WebSession::Start() {
    // The window is the page's canvas, sized in CSS pixels; it draws at the page's full density.
    window_ = std::make_unique<SdlWindow>(page_.cssWidth, page_.cssHeight, "Quillory");
    if (!window_->Ready()) {
        log_.Error("cannot draw on the page: " + window_->Error());
        return false;
    }
    engine_.LoadSceneNow(0);
    BuildStorageWarning(*engine_.GetServices().scenes, engine_.GetServices());
    if (const auto missing = assets_.FirstFailure()) {
        log_.Error("a file of the app is missing: " + *missing);
        return false;
    }
    return true;
}

// A resize of the page, a rotation or a change of zoom gives the canvas a new size in device
// pixels; the scenes lay themselves out for it from the next frame on.
void WebSession::FollowPage() {
    const PageSize now = page::Size();
    if (now != page_) {
        page_ = now;
        window_->SetSize(now.width, now.height);
    }
    if (const auto size = window_->TakeNewSize()) {
        engine_.Resize(size->first, size->second);
        app_.SetScreenSize(size->first, size->second);
    }
}

void WebSession::Frame(double seconds) {
    window_->PumpEvents(); // a page is never closed from inside: the tab goes, and pagehide says so
    FollowPage();
    if (window_->TakeHidden()) {
        StoreNow();
    }
    const PointerState pointer = window_->SamplePointer();
    const std::vector<TouchPoint> touches = window_->SampleTouches();
    const auto started = std::chrono::steady_clock::now();
    engine_.RunFrame(pointer, touches, std::min(seconds, kMaxFrameSeconds), window_->Drawer());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - started;
    page::PublishFrame(engine_.FrameCount(), took.count());
    if (const bool keeping = preferences_.Keeping(); keeping != publishedKeeping_) {
        publishedKeeping_ = keeping;
        page::PublishKeeping(keeping);
    }
    if (app_.TakeQuitAsked()) {
        StoreNow();
    }
}

void WebSession::StoreNow() {
    const auto store = [this] {
        engine_.Notify(AppNotice::Hidden);
        preferences_.Flush();
    };
    if (!stored_) {
        store();
        return;
    }
    PageStorage::SyncBeforeLeaving(store);
}

} // namespace quillory
