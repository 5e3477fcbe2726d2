// An ad network for tests: records every request in order, answers "ready" as told, and hands an
// event to its subscribers only when the test raises it, between frames, as a network would.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace quillory::testing {

// Requests become lines of text in one log, where a test can check both their content and their
// order, while handlers sit in a separate list that Raise walks. The two are not linked: loading
// an interstitial does not change `ready`, and showing one raises no event, so the test sets the
// flag and raises events itself. Subscribing, unsubscribing and asking for readiness leave no line
// in the log.
class RecordingAdNetwork : public AdNetwork {
public:
    struct Subscription {
        InterstitialEvent event;
        const void* subscriber;
        InterstitialHandler handler;
    };

    void Initialise(std::string_view appKey, std::span<const std::string_view> adUnits) override {
        std::string line = "Initialise " + std::string(appKey);
        for (std::string_view unit : adUnits) {
            line += " " + std::string(unit);
        }
        calls.push_back(line);
    }
    void ValidateIntegration() override { calls.emplace_back("ValidateIntegration"); }
    void LoadInterstitial() override { calls.emplace_back("LoadInterstitial"); }
    bool IsInterstitialReady() const override { return ready; }
    void ShowInterstitial() override { calls.emplace_back("ShowInterstitial"); }
    void LoadBanner(BannerSize size, BannerPosition position) override {
        // A standard banner at the bottom is logged as "LoadBanner standard bottom"; each size but
        // Standard reads "other".
        calls.push_back(std::string("LoadBanner") + (size == BannerSize::Standard ? " standard" : " other") +
                        (position == BannerPosition::Bottom ? " bottom" : " top"));
    }
    void DisplayBanner() override { calls.emplace_back("DisplayBanner"); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    void DestroyBanner() override { calls.emplace_back("DestroyBanner"); }
    void Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler) override {
        subscriptions.push_back({event, subscriber, std::move(handler)});
    }
    void Unsubscribe(const void* subscriber) override {
        // Drops the subscriber's handlers for every event at once, matching by address alone; an
        // unknown pointer removes nothing.
        std::erase_if(subscriptions,
                      [subscriber](const Subscription& s) { return s.subscriber == subscriber; });
    }

    // Runs every handler subscribed to the event, in subscription order.
    void Raise(InterstitialEvent event, const AdError& error = {}) {
        // A handler may subscribe or unsubscribe while it runs, which would invalidate a loop over
        // the live list. With the copy, a handler removed during the round still runs in it, and
        // one added waits for the next Raise.
        const std::vector<Subscription> now = subscriptions;
        for (const Subscription& subscription : now) {
            if (subscription.event == event) {
                subscription.handler(error);
            }
        }
    }
    int Count(std::string_view call) const {
        // Compares whole lines, so "LoadBanner" alone does not count "LoadBanner standard bottom".
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int SubscriptionsTo(InterstitialEvent event) const {
        return static_cast<int>(std::count_if(subscriptions.begin(), subscriptions.end(),
                                              [event](const Subscription& s) { return s.event == event; }));
    }

    std::vector<std::string> calls;
    std::vector<Subscription> subscriptions;
    bool ready = false;
};

} // namespace quillory::testing
