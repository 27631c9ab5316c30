#pragma once
// The handle side shared by Tween and Sequence: a value naming one tween in its runner's pool.
// A handle whose tween was killed (or whose scene is gone) is stale: every call on it is a no-op
// and every query answers false.
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenOptions.h"

namespace engine {

class AnimationCurve;
class Component;
class GameObject;
class Object;
class Transform;
class TweenRunner;
struct TweenNode;

template <class Self>
class TweenControl {
public:
    // Default: Ease::OutQuad for tweens, Ease::Linear for sequences (applied to the whole timeline).
    Self& SetEase(Ease ease, float overshoot = DefaultOvershoot);
    // A custom ease maps progress in [0, 1] to eased progress (usually 0 at 0 and 1 at 1).
    Self& SetEase(std::function<float(float)> ease);
    // The curve's time from 0 to its last key stands for the whole of one loop.
    Self& SetEase(const AnimationCurve& curve);
    // loops -1 is endless; 0 counts as 1.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart);
    Self& SetDelay(float seconds);
    Self& SetId(std::string_view id);
    Self& SetId(int64_t id);
    // true: runs on real time (on while the time scale is 0); false: game time (the default).
    Self& SetUpdate(bool realTime);
    // true (the default): killed once complete. false: stays, so it can be restarted.
    Self& SetAutoKill(bool autoKill);
    // The duration given at creation is read as units (or degrees) per second.
    Self& SetSpeedBased(bool speedBased = true);
    // The object KillTarget() finds it by; the tween stops silently once the target is destroyed.
    Self& SetTarget(Object* target);
    Self& SetLink(GameObject& object, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    Self& SetLink(Transform& transform, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    Self& SetLink(Component& component, LinkBehaviour behaviour = LinkBehaviour::KillOnDestroy);
    Self& OnComplete(std::function<void()> callback);
    // After every step that moved it.
    Self& OnUpdate(std::function<void()> callback);

    Self& Play();
    Self& Pause();
    // Back to the start values (and the delay), playing.
    Self& Restart();
    // complete: jump to the end first, running its own OnComplete.
    void Kill(bool complete = false);
    // Jumps to the end state. Endless tweens cannot complete; false when nothing was done.
    bool Complete(CompleteCallbacks callbacks = CompleteCallbacks::Own);

    // Not killed.
    bool IsActive() const;
    // Active, not paused and not complete (a tween waiting out its delay is playing).
    bool IsPlaying() const;
    bool IsComplete() const;
    // One loop, in seconds (a speed-based tween knows it once it has started).
    float Duration() const;

    friend bool operator==(const TweenControl&, const TweenControl&) = default;

protected:
    TweenControl() = default;
    TweenControl(uint32_t runner, uint32_t slot, uint64_t id) : runner_(runner), slot_(slot), id_(id) {}

    friend class TweenRunner;
    Self& self() { return static_cast<Self&>(*this); }
    TweenNode* Node(TweenRunner** runner = nullptr) const;
    // The record, when it is a top-level one; `what` names the refused call in the log otherwise.
    TweenNode* TopLevelNode(const char* what, TweenRunner** runner = nullptr) const;

    uint32_t runner_ = 0;
    uint32_t slot_ = 0;
    uint64_t id_ = 0;
};

}  // namespace engine
