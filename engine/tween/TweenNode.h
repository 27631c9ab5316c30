#pragma once
// The runner's record of one tween or sequence. Records live in a pool and are reused; a handle
// names a record by slot and id, so a reused record does not answer to an old handle.
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class GameObject;
class Component;

struct TweenNode {
    static constexpr uint32_t NoSlot = std::numeric_limits<uint32_t>::max();
    enum class State : uint8_t { Free, Active, Killed };
    // A time change asked for from inside the tween's own step, run when the step is over.
    enum class Pending : uint8_t { None, Complete, CompleteAndKill, Restart };

    // One piece of a sequence: a nested tween, or a callback when `child` is NoSlot.
    struct Entry {
        float start = 0.f;
        float end = 0.f;
        uint32_t child = NoSlot;
        uint64_t childId = 0;
        std::function<void()> callback;
    };

    uint64_t id = 0;
    uint32_t slot = NoSlot;
    State state = State::Free;
    bool isSequence = false;

    // Timing. `duration` is one loop (a speed until a speed-based tween starts).
    float duration = 0.f;
    float delay = 0.f;
    float elapsedDelay = 0.f;
    double elapsed = 0.0;  // since the delay ended, over all loops
    int loops = 1;         // -1: endless
    LoopType loopType = LoopType::Restart;
    bool playing = true;
    bool started = false;  // start values read
    bool atStart = true;   // callbacks at time 0 not yet run
    bool complete = false;
    bool autoKill = true;
    bool speedBased = false;
    bool realTime = false;
    bool busy = false;  // inside its own step
    Pending pending = Pending::None;
    CompleteCallbacks pendingCallbacks = CompleteCallbacks::Own;

    Ease ease = Ease::OutQuad;
    float overshoot = DefaultOvershoot;
    std::function<float(float)> customEase;

    // Identity and life.
    std::string stringId;
    bool hasStringId = false;
    int64_t intId = 0;
    bool hasIntId = false;
    Handle<Object> target;
    const Object* targetKey = nullptr;  // where the target was, to leave the runner's index by
    bool hasTarget = false;
    Handle<GameObject> linkObject;
    Handle<Component> linkComponent;
    bool hasLink = false;
    LinkBehaviour linkBehaviour = LinkBehaviour::KillOnDestroy;

    std::function<void()> onComplete;
    std::function<void()> onUpdate;

    TweenValue value;

    // Sequences.
    uint32_t parent = NoSlot;
    std::vector<Entry> entries;  // sorted by start when the sequence starts
    float lastInsertTime = 0.f;

    bool IsTopLevel() const { return parent == NoSlot; }
    // One loop with no length is over as soon as it starts, however many loops are asked for.
    double FullDuration() const {
        if (!(duration > 0.f)) return 0.0;
        if (loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(duration) * loops;
    }
};

}  // namespace engine
