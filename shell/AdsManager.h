// Advertising: initialises the ad network with the app's key, loads the banner four seconds after
// start, keeps an interstitial loading and shows one on request, with the banner hidden while it
// is up and shown again when it closes. A request is turned down when the pacing says it is too
// soon; with the parents' "AdsSetting" off (0) nothing is asked of the network at all. One live
// instance at a time; it lives with its scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/Preferences.h"
#include "platform/SceneGraph.h"
#include "shell/AdPacing.h"

namespace quillory {

class AdsManager : public Component {
public:
    // Fields in their documented order.
    SceneObject* waluaccsev = nullptr; // set in the scene; no operation reads or writes it
    const std::string mykey;           // the app's key with the ad network, fixed by the build
    static inline AdsManager* instance = nullptr;

    // The parents' switch: 1 ads on (the default), 0 no banner and no interstitial.
    static constexpr std::string_view kAdsSetting = "AdsSetting";
    static bool AdsOn(const PreferenceStore& preferences) { return preferences.GetInt(kAdsSetting, 1) != 0; }
    // When interstitials may show; kept for the whole run, across the menu's visits.
    static inline AdPacing pacing;

    AdsManager();

    // Engine hooks: the single-instance check, a set of subscriptions per enable, the start steps.
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnNamedCall(std::string_view name) override;

    // Subscribes the seven interstitial handlers once more; every call adds a set.
    void EvIn();
    void InitBanner();
    // Bound in the scenes, at the menu's moments between pictures.
    void ShowIntertitaile();
    void Showbanner();
    void Unshowbanner();
    void DestroyBanner();
    // After the parents switched ads: off takes the banner away now, on brings it back.
    void AdsSettingChanged();

private:
    void InterstitialAdReadyEvent(const AdError& error);
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent(const AdError& error);
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent(const AdError& error);
    void InterstitialAdOpenedEvent(const AdError& error);
    void InterstitialAdClosedEvent(const AdError& error);

    AdNetwork* Network() const;
    bool AdsOn() const;
    double Now() const;
    // The start steps: initialise, the banner four seconds later, validate, load an interstitial.
    void StartNetwork();
    // Hides the banner and shows the interstitial, when one is ready.
    bool ShowIfReady();

    bool started_ = false;
};

} // namespace quillory
