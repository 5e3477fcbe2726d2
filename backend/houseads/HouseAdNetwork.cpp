/*
 * Plays the part of an ad network on the game clock. A load or a failing show notes when it is
 * due, and Pump later settles it, posts its event and delivers the queue, so app handlers run from
 * Pump and not inside the request that caused them. The interstitial and the banner each go from
 * None through Loading to Loaded, and share one root object that also carries the pump. PumpGone
 * drops the pointers to those objects, and Root makes new ones when next needed.
 */
#include "backend/houseads/HouseAdNetwork.h"

#include <algorithm>

#include "backend/houseads/HouseAdPump.h"

namespace quillory {

namespace {

constexpr std::string_view kInterstitialUnit = "interstitial";
constexpr std::string_view kBannerUnit = "banner";
constexpr size_t kKeyLength = 9;
// Game time is summed from frame steps; a wait of exactly n steps still ends after n steps.
constexpr double kTimeTolerance = 1e-9;

bool IsAppKey(std::string_view key) {
    return key.size() == kKeyLength && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

} // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdTiming timing) : timing_(timing) {}

const Services& HouseAdNetwork::Platform() const {
    static const Services kDetached{}; // before Attach: no services, so every request does nothing
    return services_ != nullptr ? *services_ : kDetached;
}

HouseAdNetwork::~HouseAdNetwork() {
    // Gone before the engine: the ads must not stay on screen with buttons that call back here.
    if (pump_ != nullptr) {
        // Root sets pump_ and root_ together, so root_ is valid here. Detach comes first because
        // Destroy takes down the object that carries the pump.
        pump_->Detach();
        root_->Destroy();
    }
}

void HouseAdNetwork::Initialise(std::string_view appKey, std::span<const std::string_view> adUnits) {
    // The units are stored even when the key is refused, and a refused key also undoes an earlier
    // successful call.
    units_.assign(adUnits.begin(), adUnits.end());
    if (!IsAppKey(appKey)) {
        appKey_.reset();
        if (Platform().log != nullptr) {
            Platform().log->Error("House ads: the app key must be 9 lowercase hexadecimal characters");
        }
        return;
    }
    appKey_ = std::string(appKey);
    Root();
}

void HouseAdNetwork::ValidateIntegration() {
    Log* log = Platform().log;
    if (log == nullptr) {
        return;
    }
    std::string units;
    for (const std::string& unit : units_) {
        units += (units.empty() ? "" : ", ") + unit;
    }
    // Pictures reads the image files if they are not loaded yet, so this report can touch the
    // disk.
    log->Info(std::string("House ads: ") + (Initialised() ? "initialised" : "not initialised") +
              "; units: " + (units.empty() ? "none" : units) +
              "; pictures: " + (Pictures() != nullptr ? "found" : "missing"));
}

void HouseAdNetwork::LoadInterstitial() {
    if (interstitialStage_ != Stage::None) {
        return; // one load at a time; a loaded ad stays ready
    }
    // Nothing is checked here: a missing key, unit or picture is reported as LoadFailed once the
    // wait is over, as a real network would answer later.
    interstitialStage_ = Stage::Loading;
    interstitialDue_ = Now() + timing_.interstitialLoadSeconds;
    Root();
}

bool HouseAdNetwork::IsInterstitialReady() const {
    return interstitialStage_ == Stage::Loaded && !showing_;
}

void HouseAdNetwork::ShowInterstitial() {
    if (showing_ || showFailureDue_) {
        return; // already on screen, or a failed show is about to be reported
    }
    if (interstitialStage_ != Stage::Loaded || interstitial_.layer == nullptr) {
        FailShowLater({kNothingLoaded, "no interstitial is loaded"});
        return;
    }
    // The stage is left at Loaded, so the same ad can still be shown once the outcome is set back.
    if (showOutcome_ == AdOutcome::Fail) {
        FailShowLater({kToldToFail, "the show was told to fail"});
        return;
    }
    // Clearing the stage now lets the app load the next ad while this one is on screen;
    // IsInterstitialReady holds it back until the current one closes.
    interstitialStage_ = Stage::None; // each ad is shown once
    showing_ = true;
    interstitial_.layer->SetActive(true);
    events_.Post(InterstitialEvent::Opened);
    events_.Post(InterstitialEvent::ShowSucceeded);
}

void HouseAdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size; // one size only
    // A repeated call while a banner is loading or loaded changes nothing, its position included.
    // DestroyBanner has to come first to move the banner.
    if (bannerStage_ != Stage::None) {
        return;
    }
    bannerStage_ = Stage::Loading;
    bannerPosition_ = position;
    bannerDue_ = Now() + timing_.bannerLoadSeconds;
    Root();
}

void HouseAdNetwork::DisplayBanner() {
    bannerHidden_ = false;
    ShowBannerObject();
}

void HouseAdNetwork::HideBanner() {
    // The wish is kept even with no banner built, so hiding during a load makes the banner arrive
    // hidden.
    bannerHidden_ = true;
    ShowBannerObject();
}

void HouseAdNetwork::DestroyBanner() {
    if (banner_ != nullptr) {
        banner_->Destroy();
        banner_ = nullptr;
    }
    // This also cancels a load under way, since Pump looks at the due time just while the stage is
    // Loading.
    bannerStage_ = Stage::None;
    bannerHidden_ = false;
}

void HouseAdNetwork::Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler) {
    events_.Subscribe(event, subscriber, std::move(handler));
}

void HouseAdNetwork::Unsubscribe(const void* subscriber) {
    events_.Unsubscribe(subscriber);
}

bool HouseAdNetwork::BannerOnScreen() const {
    return banner_ != nullptr && banner_->ActiveInHierarchy();
}

void HouseAdNetwork::Pump() {
    // The tolerance is added to the present time: a load due at 2.5 also finishes when the summed
    // steps reach 2.4999999999.
    const double now = Now() + kTimeTolerance;
    if (interstitialStage_ == Stage::Loading && now >= interstitialDue_) {
        FinishInterstitialLoad();
    }
    if (bannerStage_ == Stage::Loading && now >= bannerDue_) {
        FinishBannerLoad();
    }
    if (showFailureDue_ && now >= *showFailureDue_) {
        showFailureDue_.reset();
        events_.Post(InterstitialEvent::ShowFailed, showFailure_);
    }
    // Delivery comes last, so the events posted by the steps above reach their handlers in this
    // same call.
    events_.Deliver();
}

void HouseAdNetwork::PumpGone() {
    pump_ = nullptr;
    root_ = nullptr;
    interstitial_ = {};
    banner_ = nullptr;
    showing_ = false;
    // A loaded ad loses its objects and must be loaded again, whereas a load still waiting keeps
    // its stage and due time.
    interstitialStage_ = interstitialStage_ == Stage::Loaded ? Stage::None : interstitialStage_;
    bannerStage_ = bannerStage_ == Stage::Loaded ? Stage::None : bannerStage_;
}

bool HouseAdNetwork::Initialised() const {
    return appKey_.has_value();
}

bool HouseAdNetwork::HasUnit(std::string_view unit) const {
    return std::find(units_.begin(), units_.end(), unit) != units_.end();
}

double HouseAdNetwork::Now() const {
    return Platform().clock != nullptr ? Platform().clock->SinceStart() : 0.0;
}

// Many callers use this for its side effect, making sure the pump exists. It returns null while
// there is no scene service, and a later call tries again.
SceneObject* HouseAdNetwork::Root() {
    if (root_ == nullptr && Platform().scenes != nullptr) {
        // No rectangle of its own: what hangs under it is placed on the whole screen.
        root_ = &Platform().scenes->CreateObject("HouseAds");
        // Without this, a scene change would take the pump and the ads away with the old scene.
        root_->KeepAcrossScenes();
        pump_ = &root_->Add<HouseAdPump>(*this);
    }
    return root_;
}

const HouseAdPictures* HouseAdNetwork::Pictures() {
    // Success is kept for good, but a failed load leaves pictures_ empty, so the next call reads
    // the files again.
    if (!pictures_ && Platform().assets != nullptr) {
        pictures_ = HouseAdPictures::Load(*Platform().assets);
    }
    return pictures_ ? &*pictures_ : nullptr;
}

void HouseAdNetwork::FinishInterstitialLoad() {
    // Set back first, so that each failing return below leaves the way open for another
    // LoadInterstitial.
    interstitialStage_ = Stage::None;
    if (!Initialised() || !HasUnit(kInterstitialUnit) || Root() == nullptr) {
        events_.Post(InterstitialEvent::LoadFailed, {kNotInitialised, "not initialised for interstitials"});
        return;
    }
    if (loadOutcome_ == AdOutcome::Fail) {
        events_.Post(InterstitialEvent::LoadFailed, {kToldToFail, "the load was told to fail"});
        return;
    }
    const HouseAdPictures* pictures = Pictures();
    if (pictures == nullptr) {
        events_.Post(InterstitialEvent::LoadFailed, {kPicturesMissing, "the ad's pictures cannot be read"});
        return;
    }
    // The objects are built once and reused by later loads. Adding the listeners again each time
    // would post several Clicked events for one tap.
    if (interstitial_.layer == nullptr) {
        const RectF screen = Platform().ui != nullptr ? Platform().ui->ScreenRect(*root_) : RectF{};
        interstitial_ = BuildInterstitial(*Platform().scenes, *root_, screen, *pictures);
        interstitial_.card->AddListener([this] { events_.Post(InterstitialEvent::Clicked); });
        interstitial_.close->AddListener([this] { Close(); });
    }
    interstitialStage_ = Stage::Loaded;
    events_.Post(InterstitialEvent::Ready);
}

void HouseAdNetwork::FinishBannerLoad() {
    bannerStage_ = Stage::None;
    // Pictures is asked for only when every condition holds, so any failure ends as null and one
    // warning; the banner posts no events.
    const HouseAdPictures* pictures =
        Initialised() && HasUnit(kBannerUnit) && loadOutcome_ == AdOutcome::Succeed && Root() != nullptr
            ? Pictures()
            : nullptr;
    if (pictures == nullptr) {
        if (Platform().log != nullptr) {
            Platform().log->Warning("House ads: the banner could not be loaded");
        }
        return;
    }
    const RectF screen = Platform().ui != nullptr ? Platform().ui->ScreenRect(*root_) : RectF{};
    banner_ = &BuildBanner(*Platform().scenes, *root_, screen, *pictures, bannerPosition_);
    bannerStage_ = Stage::Loaded;
    ShowBannerObject(); // a loaded banner shows unless it was hidden
}

void HouseAdNetwork::FailShowLater(AdError error) {
    // One failure can wait at a time: ShowInterstitial returns early while this is set, so
    // showFailure_ is not overwritten before Pump posts it.
    showFailureDue_ = Now() + timing_.failedShowSeconds;
    showFailure_ = std::move(error);
    Root();
}

void HouseAdNetwork::Close() {
    // A second click on the close button finds showing_ already false and posts no second Closed.
    if (!showing_) {
        return;
    }
    showing_ = false;
    interstitial_.layer->SetActive(false);
    events_.Post(InterstitialEvent::Closed);
}

void HouseAdNetwork::ShowBannerObject() {
    if (banner_ != nullptr) {
        banner_->SetActive(!bannerHidden_);
    }
}

} // namespace quillory
