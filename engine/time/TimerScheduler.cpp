/*
 * Keeps one-shot timers in an unsorted list, each holding an absolute due time on the clock it was
 * scheduled with. OnAfterUpdate is the only place callbacks run; everything else adds, removes or
 * looks up entries by id. Because callbacks may change the list, no iterator or reference into it
 * is held while one runs.
 */
#include "engine/time/TimerScheduler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

double TimerScheduler::Now(bool realTime) const {
    return realTime ? Time::RealTime() : Time::GameTime();
}

TimerScheduler::TimerHandle TimerScheduler::Schedule(float delaySeconds, std::function<void()> callback,
                                                     Object* owner, bool realTime) {
    if (!std::isfinite(delaySeconds)) {
        LogError("TimerScheduler: refused a non-finite delay");
        return {};
    }
    // Ids start at 1 and aren't reused, so the zero id of a refused request matches no timer.
    const uint64_t id = nextId_++;
    // A negative delay counts as 0 and fires at the next OnAfterUpdate, not inside this call. The
    // owned flag is stored beside the handle so that a timer whose owner has died can be told from
    // one that never had an owner.
    timers_.push_back(Timer{id, Now(realTime) + std::max(0.f, delaySeconds), realTime, owner != nullptr,
                            Handle<Object>(owner), std::move(callback)});
    return TimerHandle{id};
}

bool TimerScheduler::Cancel(TimerHandle handle) {
    const auto before = timers_.size();
    std::erase_if(timers_, [&](const Timer& t) { return t.id == handle.id; });
    return timers_.size() != before;
}

void TimerScheduler::CancelAll(const Object* owner) {
    std::erase_if(timers_, [&](const Timer& t) { return t.owned && t.owner.Get() == owner; });
}

bool TimerScheduler::IsPending(TimerHandle handle) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.id == handle.id; });
}

float TimerScheduler::Remaining(TimerHandle handle) const {
    for (const Timer& t : timers_)
        if (t.id == handle.id) return static_cast<float>(std::max(0.0, t.due - Now(t.realTime)));
    return 0.f;
}

void TimerScheduler::OnAfterUpdate() {
    // Drop timers whose owner is gone, then fire the due ones in due order. Callbacks may
    // schedule or cancel timers; each due timer is looked up again before it runs.
    std::erase_if(timers_, [](const Timer& t) { return t.owned && !t.owner.Alive(); });
    // Only ids and due times are collected, so a timer scheduled by a callback waits for the next
    // call, even with zero delay. Equal due times sort by id, which is the order of scheduling.
    std::vector<std::pair<double, uint64_t>> due;
    for (const Timer& t : timers_)
        if (t.due <= Now(t.realTime)) due.emplace_back(t.due, t.id);
    std::sort(due.begin(), due.end());
    for (const auto& [when, id] : due) {
        const auto it =
            std::find_if(timers_.begin(), timers_.end(), [id = id](const Timer& t) { return t.id == id; });
        if (it == timers_.end()) continue;
        // Moved out and erased before it runs: the callback may grow the list and relocate its
        // elements, and its own handle already reads as not pending.
        Timer timer = std::move(*it);
        timers_.erase(it);
        // Checked again because an earlier callback in this pass may have destroyed the owner.
        if (timer.owned && !timer.owner.Alive()) continue;
        if (timer.callback) timer.callback();
    }
}

}  // namespace engine
