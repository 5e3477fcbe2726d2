// Advertising: initialises the ad network with the app's key, loads the banner four seconds after
// start, keeps an interstitial loading and shows one on request, with the banner hidden while it
// is up and shown again when it closes. One live instance at a time; it lives with its scene.
#pragma once

#include <string>
#include <string_view>

#include "platform/Ads.h"
#include "platform/SceneGraph.h"

namespace quillory {

class AdsManager : public Component {
public:
    // Fields in their documented order.
    SceneObject* waluaccsev = nullptr; // set in the scene; no operation reads or writes it
    const std::string mykey;           // the app's key with the ad network, fixed by the build
    static inline AdsManager* instance = nullptr;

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

private:
    void InterstitialAdReadyEvent(const AdError& error);
    void InterstitialAdLoadFailedEvent(const AdError& error);
    void InterstitialAdShowSucceededEvent(const AdError& error);
    void InterstitialAdShowFailedEvent(const AdError& error);
    void InterstitialAdClickedEvent(const AdError& error);
    void InterstitialAdOpenedEvent(const AdError& error);
    void InterstitialAdClosedEvent(const AdError& error);

    AdNetwork* Network() const;
    // Hides the banner and shows the interstitial, when one is ready.
    bool ShowIfReady();
};

} // namespace quillory
