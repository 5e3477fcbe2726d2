#include "backend/houseads/AdEventQueue.h"

#include <utility>

namespace quillory {

void AdEventQueue::Subscribe(InterstitialEvent event, const void* subscriber, InterstitialHandler handler) {
    subscriptions_.push_back({event, subscriber, std::move(handler)});
}

void AdEventQueue::Unsubscribe(const void* subscriber) {
    for (Subscription& subscription : subscriptions_) {
        if (subscription.subscriber == subscriber) {
            subscription.gone = true;
        }
    }
    // A running delivery still walks the list by index; the entries go once it is done.
    if (delivering_ == 0) {
        std::erase_if(subscriptions_, [](const Subscription& s) { return s.gone; });
    }
}

void AdEventQueue::Post(InterstitialEvent event, AdError error) {
    pending_.push_back({event, std::move(error)});
}

void AdEventQueue::Deliver() {
    std::vector<Posted> now;
    now.swap(pending_);
    ++delivering_;
    for (const Posted& posted : now) {
        // Subscriptions made by a handler of this event start with the next one.
        const size_t count = subscriptions_.size();
        for (size_t i = 0; i < count; ++i) {
            if (subscriptions_[i].event != posted.event || subscriptions_[i].gone) {
                continue;
            }
            const InterstitialHandler handler = subscriptions_[i].handler; // the list may grow meanwhile
            handler(posted.error);
        }
    }
    --delivering_;
    if (delivering_ == 0) {
        std::erase_if(subscriptions_, [](const Subscription& s) { return s.gone; });
    }
}

} // namespace quillory
