#pragma once
// Multicast notification raised synchronously in subscription order. A raise works on a
// snapshot: handlers added during it are not called by it, handlers removed during it still are.
//
// Every subscription ends with its owner, in one of two ways:
//   sub_ = button.onClick.Subscribe([] { ... });      // ends when the Subscription `sub_` goes
//   gate.OnHit.Subscribe(this, &Player::Gate_OnHit);   // never called once `this` is destroyed
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

namespace detail {
// What a Subscription needs of an event without knowing its arguments.
struct EventListBase {
    virtual ~EventListBase() = default;
    virtual void Remove(uint64_t token) = 0;
};
}  // namespace detail

// Move-only ownership of one handler; unsubscribes when destroyed or reset. Outliving the event is safe.
class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventListBase> list, uint64_t token)
        : list_(std::move(list)), token_(token) {}
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), token_(std::exchange(other.token_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            token_ = std::exchange(other.token_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto list = list_.lock()) list->Remove(token_);
        list_.reset();
        token_ = 0;
    }
    bool Active() const { return !list_.expired() && token_ != 0; }

private:
    std::weak_ptr<detail::EventListBase> list_;
    uint64_t token_ = 0;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // An event belongs to its object: copies start with no handlers, and assigning keeps the
    // target's own handlers (nothing is copied, so assigning to itself is harmless too).
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }  // NOLINT(bugprone-unhandled-self-assignment)

    // The handler lives as long as the returned Subscription.
    Subscription Subscribe(Handler handler) {
        const uint64_t token = List().Add(std::move(handler), nullptr);
        return Subscription(list_, token);
    }

    // The handler lives as long as `owner`: it is never called once the owner is destroyed,
    // and its entry is dropped at the next raise.
    void Subscribe(const Object* owner, Handler handler) {
        List().Add(std::move(handler), owner ? owner->Control() : nullptr);
    }

    // `owner->method(args...)`, bound to the owner's life as above; the method may be inherited.
    template <class T, class B, class R, class... Params>
    requires std::is_base_of_v<Object, T> && std::is_base_of_v<B, T>
    void Subscribe(T* owner, R (B::*method)(Params...)) {
        Subscribe(static_cast<const Object*>(owner),
                  Handler([owner, method](Args... args) { (owner->*method)(args...); }));
    }

    void Clear() {
        if (list_) list_->entries.clear();
    }
    size_t Count() const { return list_ ? list_->entries.size() : 0; }
    bool Empty() const { return Count() == 0; }

    void Raise(Args... args) const {
        if (!list_ || list_->entries.empty()) return;
        // Keep the list alive through the raise: a handler may destroy the event's owner.
        const std::shared_ptr<EventList> keep = list_;
        bool sawDeadOwner = false;
        if (keep->entries.size() == 1) {
            const Entry only = keep->entries.front();
            if (OwnerAlive(only))
                (*only.handler)(args...);
            else
                sawDeadOwner = true;
        } else {
            const std::vector<Entry> snapshot = keep->entries;
            for (const Entry& e : snapshot) {
                if (OwnerAlive(e))
                    (*e.handler)(args...);
                else
                    sawDeadOwner = true;
            }
        }
        if (sawDeadOwner) std::erase_if(keep->entries, [](const Entry& e) { return !OwnerAlive(e); });
    }

    void operator()(Args... args) const { Raise(std::forward<Args>(args)...); }

private:
    struct Entry {
        uint64_t token = 0;
        std::shared_ptr<Handler> handler;
        std::shared_ptr<ObjectControl> owner;  // empty: owned by a Subscription
        bool bound = false;
    };

    struct EventList final : detail::EventListBase {
        std::vector<Entry> entries;
        uint64_t nextToken = 1;

        uint64_t Add(Handler handler, std::shared_ptr<ObjectControl> owner) {
            const uint64_t token = nextToken++;
            const bool bound = owner != nullptr;
            entries.push_back(
                {token, std::make_shared<Handler>(std::move(handler)), std::move(owner), bound});
            return token;
        }
        void Remove(uint64_t token) override {
            std::erase_if(entries, [token](const Entry& e) { return e.token == token; });
        }
    };

    static bool OwnerAlive(const Entry& e) {
        if (!e.bound) return true;
        const Object* o = e.owner->object;
        return o && !o->IsDestroyed();
    }

    EventList& List() {
        if (!list_) list_ = std::make_shared<EventList>();
        return *list_;
    }

    std::shared_ptr<EventList> list_;
};

}  // namespace engine
