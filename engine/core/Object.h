#pragma once
// Base of everything that lives in a scene and may be referred to across lifetimes.
#include <cassert>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

class Object;

// Shared between an object and the handles to it; cleared when the object's memory goes.
struct ObjectControl {
    Object* object = nullptr;
};

class Object {
public:
    Object() : control_(std::make_shared<ObjectControl>(ObjectControl{this})), id_(++lastId_) {}
    virtual ~Object() { control_->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True once destruction was asked for; the object stays readable until the end of the frame.
    bool IsDestroyed() const { return destroyed_; }
    uint64_t InstanceId() const { return id_; }
    const std::shared_ptr<ObjectControl>& Control() const { return control_; }

protected:
    friend class Scene;
    friend class GameObject;
    bool destroyed_ = false;

private:
    std::shared_ptr<ObjectControl> control_;
    uint64_t id_;
    static inline uint64_t lastId_ = 0;
};

// Weak reference to a scene object or component: reads as empty once the object is gone.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : ptr_(object) {
        if (object) control_ = static_cast<const Object*>(object)->Control();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : Handle(other.Get()) {}

    T* Get() const { return control_ && control_->object ? ptr_ : nullptr; }
    // Present and not marked for destruction.
    bool Alive() const {
        T* p = Get();
        return p && !static_cast<const Object*>(p)->IsDestroyed();
    }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing an empty handle");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    std::shared_ptr<ObjectControl> control_;
    T* ptr_ = nullptr;
};

// A callback that runs `owner->method(args...)` only while the owner is alive (present and not
// destroyed); for one-shot completions handed to tweens, timers and services.
template <class T, class R, class... Params>
auto WhileAlive(T* owner, R (T::*method)(Params...)) {
    return [handle = Handle<T>(owner), method](auto&&... args) {
        if (handle.Alive()) (handle.Get()->*method)(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
