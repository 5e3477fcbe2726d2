// An event without arguments: handlers run in subscription order each time it is raised, and
// Unsubscribe takes one away by the number Subscribe gave. Raising with no subscriber does nothing.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace quillory {

class PlainEvent {
public:
    int Subscribe(std::function<void()> handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(handlers_, [id](const Entry& entry) { return entry.id == id; });
    }
    // Runs the handlers subscribed when it starts; they may subscribe or unsubscribe meanwhile.
    void Raise() const {
        const std::vector<Entry> handlers = handlers_;
        for (const Entry& entry : handlers) {
            entry.handler();
        }
    }
    size_t SubscriberCount() const { return handlers_.size(); }

private:
    struct Entry {
        int id;
        std::function<void()> handler;
    };
    std::vector<Entry> handlers_;
    int lastId_ = 0;
};

} // namespace quillory
