#pragma once
// A scene's tweens: a pool of tweens and sequences stepped once a frame after the components'
// Update, on game time or real time. Killed records are recycled at the end of the step, so
// handles, callbacks and sequences never see a record change under them.
#include <cstdint>
#include <deque>
#include <functional>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class TweenRunner final : public SceneSystem {
public:
    static constexpr int DefaultTweenCapacity = 200;
    static constexpr int DefaultSequenceCapacity = 50;

    explicit TweenRunner(Scene& scene);
    ~TweenRunner() override;

    int SystemOrder() const override { return 10; }
    void OnAfterUpdate() override;

    // Any float, vector, quaternion or colour through a getter and a setter; the start is read when
    // the tween starts (after its delay).
    template <Tweenable T>
    Tween To(std::type_identity_t<std::function<T()>> getter,
             std::type_identity_t<std::function<void(const T&)>> setter, const T& end, float duration) {
        return Create(TweenValue::To<T>({std::move(getter), std::move(setter)}, end), duration, nullptr);
    }
    // `target`, when given, is what the value belongs to: the tween stops silently once it is destroyed.
    Tween Create(TweenValue value, float duration, Object* target);
    Sequence NewSequence();
    Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = true);

    // These act on top-level tweens and sequences (not on tweens inside a sequence) and answer
    // how many they acted on. Completing runs the tween's own OnComplete only, unless told otherwise.
    int KillById(std::string_view id, bool complete = false);
    int KillById(int64_t id, bool complete = false);
    int CompleteById(std::string_view id, CompleteCallbacks callbacks = CompleteCallbacks::Own);
    int CompleteById(int64_t id, CompleteCallbacks callbacks = CompleteCallbacks::Own);
    int KillTarget(const Object& target, bool complete = false);
    int KillAll(bool complete = false);

    // Records kept ready; going beyond either count grows the pool with a one-time warning.
    void SetCapacity(int tweens, int sequences);
    int ActiveTweenCount() const { return tweenCount_; }
    int ActiveSequenceCount() const { return sequenceCount_; }

private:
    template <class Self>
    friend class TweenControl;
    friend class Sequence;

    // Which callbacks a move through time runs, and the top-level tween it belongs to.
    struct Pass {
        TweenNode* top;
        uint64_t topId;
        bool inner;        // callbacks inside the timeline, nested tweens' callbacks, own OnUpdate
        bool ownComplete;  // the top-level tween's own OnComplete
    };

    static TweenRunner* FromSlot(uint32_t slot);
    TweenNode* Lookup(uint32_t slot, uint64_t id);
    // The live record a handle names, with its runner; nullptr when stale.
    static TweenNode* Resolve(uint32_t runner, uint32_t slot, uint64_t id, TweenRunner** owner = nullptr);

    TweenNode& Allocate(bool sequence);
    void CountIn(bool sequence);
    void Kill(TweenNode& node);
    void KillOrComplete(TweenNode& node, bool complete);
    bool CompleteNode(TweenNode& node, CompleteCallbacks callbacks);
    void RestartNode(TweenNode& node);
    bool Editable(const TweenNode& sequence) const;
    void Insert(TweenNode& sequence, float at, const Tween& tween);
    void AppendInterval(TweenNode& sequence, float seconds);
    void InsertCallback(TweenNode& sequence, float at, std::function<void()> callback);
    void ResolveSpeed(TweenNode& node);
    void Collect();
    void SetTarget(TweenNode& node, Object* target);
    void ForgetTarget(TweenNode& node);

    template <class Match>
    int ForEachTopLevel(Match&& match, const std::function<bool(TweenNode&)>& action);

    bool Alive(const TweenNode& node) const;
    bool LinkEnabled(const TweenNode& node) const;
    // Kills a tween whose target or link is gone, completes one whose link was disabled.
    bool CheckLife(TweenNode& node);
    bool Aborted(const Pass& pass);

    void Step(TweenNode& node, float dt);
    void RunTop(TweenNode& node, double to, const Pass& pass);
    void Settle(TweenNode& node);
    bool Goto(TweenNode& node, double to, const Pass& pass, float inheritedLoops, bool inclusiveStart);
    void ApplyTweener(TweenNode& node, float inheritedLoops);
    bool PlaySequence(TweenNode& node, double from, bool wasComplete, const Pass& pass, float inheritedLoops,
                      bool inclusiveStart);
    bool Range(TweenNode& sequence, float from, float to, bool inclusiveStart, const Pass& pass,
               float inheritedLoops);
    float Eased(const TweenNode& node, float t) const;
    bool Invoke(std::function<void()>& callback, TweenNode& owner, const Pass& pass);

    uint32_t registrySlot_ = 0;
    std::deque<TweenNode> nodes_;  // a deque: records keep their address while the pool grows
    std::vector<uint32_t> free_;
    // How many records name each target, so that asking to kill an untweened object's tweens is cheap.
    std::unordered_map<const Object*, uint32_t> targeted_;
    std::vector<uint32_t> active_;  // top-level records, in creation order
    std::vector<uint32_t> killed_;  // recycled at the end of the step
    int tweenCapacity_ = DefaultTweenCapacity;
    int sequenceCapacity_ = DefaultSequenceCapacity;
    int tweenCount_ = 0;
    int sequenceCount_ = 0;
    bool warnedCapacity_ = false;

    static inline uint64_t nextId_ = 1;
};

}  // namespace engine
