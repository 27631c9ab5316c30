#pragma once
// One-shot callbacks after a delay of game time (or real time), optionally owned by an object:
// when the owner is destroyed the callback is dropped unrun.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class TimerScheduler final : public SceneSystem {
public:
    struct TimerHandle {
        uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    explicit TimerScheduler(Scene& scene) : SceneSystem(scene) {}
    int SystemOrder() const override { return 20; }

    TimerHandle Schedule(float delaySeconds, std::function<void()> callback, Object* owner = nullptr,
                         bool realTime = false);
    bool Cancel(TimerHandle handle);
    void CancelAll(const Object* owner);
    bool IsPending(TimerHandle handle) const;
    // Seconds left, or 0 when not pending.
    float Remaining(TimerHandle handle) const;
    size_t PendingCount() const { return timers_.size(); }

    void OnAfterUpdate() override;

private:
    struct Timer {
        uint64_t id;
        double due;
        bool realTime;
        bool owned;
        Handle<Object> owner;
        std::function<void()> callback;
    };
    double Now(bool realTime) const;

    std::vector<Timer> timers_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
