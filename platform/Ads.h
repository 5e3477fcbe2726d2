// An ad network with full-screen interstitials and a banner strip. Requests return at once; their
// outcomes arrive later as interstitial events, on the main thread, never from inside the request
// that caused them. Repeated requests while one is under way are the network's to merge.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace quillory {

enum class InterstitialEvent { Ready, LoadFailed, ShowSucceeded, ShowFailed, Clicked, Opened, Closed };

// Why a load or a show failed; code 0 and no message for the events that are not failures.
struct AdError {
    int code = 0;
    std::string message;
};

using InterstitialHandler = std::function<void(const AdError& error)>;

enum class BannerSize { Standard }; // the network's standard strip
enum class BannerPosition { Bottom, Top };

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // The app's key as the network issued it, and the ad units the app shows, e.g. "banner".
    virtual void Initialise(std::string_view appKey, std::span<const std::string_view> adUnits) = 0;
    // A diagnostic check of the set-up, written to the log; nothing depends on it.
    virtual void ValidateIntegration() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void DestroyBanner() = 0;

    // Adds one subscription: a handler subscribed twice runs twice per event, in subscription
    // order. `subscriber` says whose handlers they are, so one that goes away can take them along.
    virtual void Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler) = 0;
    virtual void Unsubscribe(const void* subscriber) = 0;

protected:
    // Copied or moved only as a whole implementation, never sliced through the interface.
    AdNetwork() = default;
    AdNetwork(const AdNetwork&) = default;
    AdNetwork& operator=(const AdNetwork&) = default;
    AdNetwork(AdNetwork&&) = default;
    AdNetwork& operator=(AdNetwork&&) = default;
};

} // namespace quillory
