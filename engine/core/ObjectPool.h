#pragma once
// Reuses things that are costly to make: projectiles, sound sources, notification items.
//
// The pool stores T exactly as given and never looks inside it, so T is whatever names the
// pooled thing: a component pointer or weak handle for scene objects (ObjectPool<Projectile*>),
// a unique_ptr for plain objects the pool should own. The callbacks say what creating, taking,
// returning and destroying mean (instantiate a template, activate, deactivate, destroy).
// Dropping the pool runs no callback: owners call Clear() when their pooled objects must go,
// because at teardown the scene may already have destroyed them.
#include <algorithm>
#include <cassert>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

template <class T>
class ObjectPool {
public:
    struct Callbacks {
        std::function<T()> create;
        std::function<void(T&)> onGet;
        std::function<void(T&)> onRelease;
        std::function<void(T&)> onDestroy;
    };

    // `collectionCheck` refuses a release of something already in the pool (a linear search);
    // `defaultCapacity` only reserves room; at most `maxSize` released items are kept, the rest
    // are destroyed as they come back.
    explicit ObjectPool(Callbacks callbacks, bool collectionCheck = true, int defaultCapacity = 10,
                        int maxSize = 10000)
        : callbacks_(std::move(callbacks)), collectionCheck_(collectionCheck), maxSize_(maxSize) {
        assert(callbacks_.create && "ObjectPool needs a create callback");
        if (maxSize_ < 0) {
            LogError("ObjectPool: maximum size ", maxSize, " is negative; released items will be destroyed");
            maxSize_ = 0;
        }
        inactive_.reserve(static_cast<size_t>(std::clamp(defaultCapacity, 0, maxSize_)));
    }

    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;
    ObjectPool(ObjectPool&&) = default;
    ObjectPool& operator=(ObjectPool&&) = default;

    // A pooled item if there is one, else a new one; on-get runs either way.
    T Get() {
        T item = inactive_.empty() ? Create() : TakeLast();
        if (callbacks_.onGet) callbacks_.onGet(item);
        return item;
    }

    void Release(T item) {
        if (collectionCheck_ && std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end()) {
            assert(!"ObjectPool: item released twice");
            LogError("ObjectPool: an item was released while already in the pool; ignored");
            return;
        }
        if (CountActive() == 0) {
            // Nothing is out, so this one was not made here (or comes back twice unchecked).
            // Keep it and count it rather than lose track of it.
            assert(!"ObjectPool: released an item that the pool did not hand out");
            LogError("ObjectPool: an item the pool did not hand out was released; adopted");
            ++countAll_;
        }
        if (callbacks_.onRelease) callbacks_.onRelease(item);
        Keep(std::move(item));
    }

    // Creates items straight into the pool (released, on-release run) so the first Gets make nothing.
    void Prewarm(int count) {
        for (int i = 0; i < count && CountInactive() < maxSize_; ++i) {
            T item = Create();
            if (callbacks_.onRelease) callbacks_.onRelease(item);
            Keep(std::move(item));
        }
    }

    // Destroys every pooled item. Items that are out stay counted and may still come back.
    void Clear() {
        std::vector<T> items;
        items.swap(inactive_);
        countAll_ -= static_cast<int>(items.size());
        if (callbacks_.onDestroy) {
            for (T& item : items) callbacks_.onDestroy(item);
        }
    }

    int CountAll() const { return countAll_; }
    int CountActive() const { return countAll_ - CountInactive(); }
    int CountInactive() const { return static_cast<int>(inactive_.size()); }

private:
    T Create() {
        ++countAll_;
        if (callbacks_.create) return callbacks_.create();
        LogError("ObjectPool: no create callback; handing out an empty item");
        return T{};
    }

    T TakeLast() {
        T item = std::move(inactive_.back());
        inactive_.pop_back();
        return item;
    }

    void Keep(T item) {
        if (CountInactive() < maxSize_) {
            inactive_.push_back(std::move(item));
            return;
        }
        --countAll_;
        if (callbacks_.onDestroy) callbacks_.onDestroy(item);
    }

    Callbacks callbacks_;
    bool collectionCheck_;
    int maxSize_;
    int countAll_ = 0;
    std::vector<T> inactive_;
};

}  // namespace engine
