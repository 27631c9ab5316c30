#pragma once
// Multicast notification raised synchronously in subscription order. A raise works on a
// snapshot: handlers added during it are not called by it, handlers removed during it still are.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        const EventToken token = nextToken_++;
        handlers_.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }

    void Unsubscribe(EventToken token) {
        std::erase_if(handlers_, [token](const Entry& e) { return e.token == token; });
    }

    void Clear() { handlers_.clear(); }
    size_t Count() const { return handlers_.size(); }
    bool Empty() const { return handlers_.empty(); }

    void Raise(Args... args) const {
        if (handlers_.empty()) return;
        if (handlers_.size() == 1) {
            // Common case: keep the handler alive through the call without copying a list.
            std::shared_ptr<Handler> only = handlers_.front().handler;
            (*only)(args...);
            return;
        }
        const std::vector<Entry> snapshot = handlers_;
        for (const Entry& e : snapshot) (*e.handler)(args...);
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> handlers_;
    EventToken nextToken_ = 1;
};

}  // namespace engine
