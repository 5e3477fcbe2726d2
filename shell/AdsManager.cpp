/*
 * Drives one ad network through the platform services: the start steps load an interstitial and
 * schedule the banner, then the event handlers ask for a new load after a close or a failed load.
 * A request for an interstitial passes the network, setting and pacing checks before the banner is
 * hidden and the ad shown. The times of showing and closing go into the static pacing record,
 * which outlasts the component, while started_ belongs to one component. Handlers are subscribed
 * under this object's address and have to be removed before it goes.
 */
#include "shell/AdsManager.h"

#include <array>
#include <utility>

#include "platform/Services.h"

#ifndef QUILLORY_AD_APP_KEY
#error "QUILLORY_AD_APP_KEY is a build setting: the CMake cache variable of that name"
#endif

namespace quillory {

namespace {

constexpr std::string_view kAppKey = QUILLORY_AD_APP_KEY;
constexpr std::array<std::string_view, 2> kAdUnits{"interstitial", "banner"};
// StartNetwork schedules the banner under this name and OnNamedCall compares against it; other
// names are ignored.
constexpr std::string_view kInitBanner = "InitBanner";
constexpr double kBannerDelaySeconds = 4.0;

} // namespace

AdsManager::AdsManager() : mykey(kAppKey) {}

void AdsManager::OnCreate() {
    // A destroyed instance counts as absent, as the engine's null test has it.
    if (instance != nullptr && instance->Owner().IsAlive()) {
        // Returning here leaves instance on the earlier component, and the comparison in OnDestroy
        // then keeps this copy's end from clearing it.
        Owner().Destroy();
        return;
    }
    instance = this;
}

void AdsManager::OnEnable() {
    EvIn();
}

void AdsManager::OnStart() {
    if (AdsOn()) {
        StartNetwork();
    }
}

void AdsManager::StartNetwork() {
    AdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    // Set only once a network exists. From then on AdsSettingChanged reloads the banner instead of
    // initialising again, and switching ads off does not reset it.
    started_ = true;
    network->Initialise(mykey, kAdUnits);
    Platform().routines->CallLater(*this, std::string(kInitBanner), kBannerDelaySeconds);
    network->ValidateIntegration();
    network->LoadInterstitial();
}

// Reads the stored setting, so the caller has to write it first. A start with ads off skipped the
// network, so the first switch to on runs the full start steps; later ones only need the banner.
void AdsManager::AdsSettingChanged() {
    if (!AdsOn()) {
        DestroyBanner();
    } else if (!started_) {
        StartNetwork();
    } else {
        InitBanner();
    }
}

void AdsManager::OnDestroy() {
    // The handlers cannot outlive the component they call into.
    if (AdNetwork* network = Network()) {
        network->Unsubscribe(this);
    }
    if (instance == this) {
        instance = nullptr;
    }
}

void AdsManager::OnNamedCall(std::string_view name) {
    if (name == kInitBanner) {
        InitBanner();
    }
}

void AdsManager::EvIn() {
    AdNetwork* network = Network();
    if (network == nullptr) {
        return;
    }
    using Handler = void (AdsManager::*)(const AdError&);
    // Pairing each event with a member function lets one loop subscribe them all.
    const std::array<std::pair<InterstitialEvent, Handler>, 7> handlers{{
        {InterstitialEvent::Ready, &AdsManager::InterstitialAdReadyEvent},
        {InterstitialEvent::LoadFailed, &AdsManager::InterstitialAdLoadFailedEvent},
        {InterstitialEvent::ShowSucceeded, &AdsManager::InterstitialAdShowSucceededEvent},
        {InterstitialEvent::ShowFailed, &AdsManager::InterstitialAdShowFailedEvent},
        {InterstitialEvent::Clicked, &AdsManager::InterstitialAdClickedEvent},
        {InterstitialEvent::Opened, &AdsManager::InterstitialAdOpenedEvent},
        {InterstitialEvent::Closed, &AdsManager::InterstitialAdClosedEvent},
    }};
    for (const auto& entry : handlers) {
        const auto handler =
            entry.second; // a plain copy: lambdas cannot capture structured bindings everywhere
        network->Subscribe(entry.first, this,
                           [this, handler](const AdError& error) { (this->*handler)(error); });
    }
}

void AdsManager::InitBanner() {
    // The setting is read again because it may have been switched off during the banner's
    // four-second delay.
    if (AdNetwork* network = Network(); network != nullptr && AdsOn()) {
        network->LoadBanner(BannerSize::Standard, BannerPosition::Bottom);
    }
}

void AdsManager::ShowIntertitaile() {
    // The scenes still ask at every break; whether an ad shows is decided here.
    if (Network() == nullptr || !AdsOn() || !pacing.Allows(Now()) || ShowIfReady()) {
        return;
    }
    EvIn();
    ShowIfReady();
}

bool AdsManager::ShowIfReady() {
    AdNetwork* network = Network();
    if (!network->IsInterstitialReady()) {
        return false;
    }
    Unshowbanner();
    network->ShowInterstitial();
    // The three minutes between shows count from this request, not from the network's opened
    // event.
    pacing.Shown(Now());
    return true;
}

void AdsManager::Showbanner() {
    if (AdNetwork* network = Network(); network != nullptr && AdsOn()) {
        network->DisplayBanner();
    }
}

void AdsManager::Unshowbanner() {
    if (AdNetwork* network = Network()) {
        network->HideBanner();
    }
}

void AdsManager::DestroyBanner() {
    if (AdNetwork* network = Network()) {
        network->DestroyBanner();
    }
}

void AdsManager::InterstitialAdReadyEvent(const AdError& error) {
    (void)error;
}

void AdsManager::InterstitialAdLoadFailedEvent(const AdError& error) {
    (void)error; // not examined: the answer is a new load
    Network()->LoadInterstitial();
}

void AdsManager::InterstitialAdShowSucceededEvent(const AdError& error) {
    (void)error;
}

void AdsManager::InterstitialAdShowFailedEvent(const AdError& error) {
    (void)error; // not examined: the answer is a new show
    Network()->ShowInterstitial();
}

void AdsManager::InterstitialAdClickedEvent(const AdError& error) {
    (void)error;
}

void AdsManager::InterstitialAdOpenedEvent(const AdError& error) {
    (void)error;
}

void AdsManager::InterstitialAdClosedEvent(const AdError& error) {
    (void)error;
    pacing.Closed(Now());
    Showbanner();
    Network()->LoadInterstitial();
}

AdNetwork* AdsManager::Network() const {
    return Platform().ads;
}

bool AdsManager::AdsOn() const {
    return Platform().preferences == nullptr || AdsOn(*Platform().preferences);
}

double AdsManager::Now() const {
    // Without a clock the time stays 0, below the quiet start of 120 s, so the pacing turns every
    // interstitial down.
    return Platform().clock != nullptr ? Platform().clock->SinceStart() : 0.0;
}

} // namespace quillory
