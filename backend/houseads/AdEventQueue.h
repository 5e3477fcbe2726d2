// The house network's interstitial events on their way to the app: posted while requests run,
// handed out later by Deliver, which the frame calls. Events posted while handlers run wait for
// the next Deliver, so a handler that asks again can never spin inside one frame.
#pragma once

#include <vector>

#include "platform/Ads.h"

namespace quillory {

class AdEventQueue {
public:
    void Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler);
    void Unsubscribe(const void* subscriber);
    void Post(InterstitialEvent event, AdError error = {});

    // Runs each event posted before this call through its subscriptions, in posting order.
    void Deliver();

    size_t PendingCount() const { return pending_.size(); }
    size_t SubscriptionCount() const { return subscriptions_.size(); }

private:
    struct Subscription {
        InterstitialEvent event;
        const void* subscriber;
        InterstitialHandler handler;
        bool gone = false; // unsubscribed while a delivery was running
    };
    struct Posted {
        InterstitialEvent event{};
        AdError error;
    };

    std::vector<Subscription> subscriptions_;
    std::vector<Posted> pending_;
    int delivering_ = 0;
};

} // namespace quillory
