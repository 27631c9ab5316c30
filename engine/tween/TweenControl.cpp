/*
 * Implements the fluent handle calls by looking up the tween's record anew each time and then
 * editing it or handing the work to the runner. Settings that also make sense for a piece of a
 * sequence go through Node; those concerning timing, linking or playback go through TopLevelNode,
 * which refuses nested tweens because their sequence drives them. Setters return the handle even
 * when nothing was changed, so a chain never breaks.
 */
#include "engine/tween/TweenControl.h"

#include <cmath>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenRunner.h"

namespace engine {

// Slot and id are both matched, so a reused slot doesn't answer an old handle. Don't keep the
// returned pointer beyond the call, since records are pooled.
template <class Self>
TweenNode* TweenControl<Self>::Node(TweenRunner** runner) const {
    return TweenRunner::Resolve(runner_, slot_, id_, runner);
}

// A stale handle gives null silently; only a live nested tween is logged.
template <class Self>
TweenNode* TweenControl<Self>::TopLevelNode(const char* what, TweenRunner** runner) const {
    TweenNode* node = Node(runner);
    if (node && !node->IsTopLevel()) {
        LogError("Tween: ", what, " on a tween inside a sequence is ignored; the sequence runs it");
        return nullptr;
    }
    return node;
}

template <class Self>
Self& TweenControl<Self>::SetEase(Ease ease, float overshoot) {
    if (TweenNode* node = Node()) {
        if (!std::isfinite(overshoot)) {
            LogError("Tween: overshoot ", overshoot, " is not finite; using ", DefaultOvershoot);
            overshoot = DefaultOvershoot;
        }
        node->ease = ease;
        node->overshoot = overshoot;
        // Dropping the custom function lets the most recent SetEase call decide the curve.
        node->customEase = nullptr;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(std::function<float(float)> ease) {
    // An empty function leaves the previous ease in place.
    if (TweenNode* node = Node()) {
        if (ease)
            node->customEase = std::move(ease);
        else
            LogError("Tween: an empty custom ease is ignored");
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetEase(const AnimationCurve& curve) {
    // Checked first so that a stale handle neither logs about the curve nor copies it.
    if (!Node()) return self();
    const auto& keys = curve.Keys();
    if (keys.empty()) {
        LogError("Tween: an ease curve without keys is ignored");
        return self();
    }
    const float first = keys.front().time;
    const float span = keys.back().time - first;
    // Progress is stretched over the span between the first and last key: with keys from 2 to 6, t
    // = 0.25 reads the curve at 3. A single key has span 0 and gives a constant. The curve is
    // captured by copy, so later edits to the caller's curve have no effect.
    return SetEase([curve, first, span](float t) { return curve.Evaluate(first + t * span); });
}

template <class Self>
Self& TweenControl<Self>::SetLoops(int loops, LoopType type) {
    if (TweenNode* node = TopLevelNode("SetLoops")) {
        // Any negative count is stored as -1, the value FullDuration treats as infinite, and 0
        // becomes 1.
        node->loops = loops < 0 ? -1 : std::max(loops, 1);
        node->loopType = type;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetDelay(float seconds) {
    if (TweenNode* node = TopLevelNode("SetDelay")) {
        if (!std::isfinite(seconds) || seconds < 0.f) {
            LogError("Tween: delay ", seconds, " is not a finite, non-negative number; using 0");
            seconds = 0.f;
        }
        node->delay = seconds;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetId(std::string_view id) {
    if (TweenNode* node = Node()) {
        node->stringId.assign(id);
        // The flag, not the value, tells whether an id was set, which lets 0 serve as an integer
        // id. A tween can carry a string id and an integer id together.
        node->hasStringId = true;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetId(int64_t id) {
    if (TweenNode* node = Node()) {
        node->intId = id;
        node->hasIntId = true;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetUpdate(bool realTime) {
    if (TweenNode* node = TopLevelNode("SetUpdate")) node->realTime = realTime;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetAutoKill(bool autoKill) {
    if (TweenNode* node = TopLevelNode("SetAutoKill")) node->autoKill = autoKill;
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetSpeedBased(bool speedBased) {
    if (TweenNode* node = TopLevelNode("SetSpeedBased")) {
        // Starting settles what the duration field means, speed or seconds, so the switch is
        // refused afterwards. A sequence's duration is the length of its timeline, never a speed.
        if (node->isSequence || node->started)
            LogError("Tween: only a tween that has not started can be speed-based");
        else
            node->speedBased = speedBased;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetTarget(Object* target) {
    TweenRunner* runner = nullptr;
    // Goes through the runner because it keeps an index of tweens by target, which must change
    // together with the record.
    if (TweenNode* node = Node(&runner)) runner->SetTarget(*node, target);
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetLink(GameObject& object, LinkBehaviour behaviour) {
    if (TweenNode* node = TopLevelNode("SetLink")) {
        node->linkObject = Handle<GameObject>(&object);
        // A tween has one link, either an object or a component, so setting one clears the other.
        // The separate hasLink flag still says a link was made after the handle's object is gone.
        node->linkComponent.Reset();
        node->hasLink = true;
        node->linkBehaviour = behaviour;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::SetLink(Transform& transform, LinkBehaviour behaviour) {
    return SetLink(transform.gameObject(), behaviour);
}

template <class Self>
Self& TweenControl<Self>::SetLink(Component& component, LinkBehaviour behaviour) {
    if (TweenNode* node = TopLevelNode("SetLink")) {
        node->linkComponent = Handle<Component>(&component);
        node->linkObject.Reset();
        node->hasLink = true;
        node->linkBehaviour = behaviour;
    }
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnComplete(std::function<void()> callback) {
    // Replaces any earlier callback instead of adding to it.
    if (TweenNode* node = Node()) node->onComplete = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::OnUpdate(std::function<void()> callback) {
    if (TweenNode* node = Node()) node->onUpdate = std::move(callback);
    return self();
}

template <class Self>
Self& TweenControl<Self>::Play() {
    // A completed tween that was kept alive isn't resumed by this; Restart is the way to run it
    // again.
    if (TweenNode* node = TopLevelNode("Play"); node && !node->complete) node->playing = true;
    return self();
}

template <class Self>
Self& TweenControl<Self>::Pause() {
    if (TweenNode* node = TopLevelNode("Pause")) node->playing = false;
    return self();
}

template <class Self>
Self& TweenControl<Self>::Restart() {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = TopLevelNode("Restart", &runner)) runner->RestartNode(*node);
    return self();
}

template <class Self>
void TweenControl<Self>::Kill(bool complete) {
    TweenRunner* runner = nullptr;
    if (TweenNode* node = TopLevelNode("Kill", &runner)) runner->KillOrComplete(*node, complete);
}

template <class Self>
bool TweenControl<Self>::Complete(CompleteCallbacks callbacks) {
    TweenRunner* runner = nullptr;
    TweenNode* node = TopLevelNode("Complete", &runner);
    // Also false for a stale handle or a nested tween.
    return node && runner->CompleteNode(*node, callbacks);
}

template <class Self>
bool TweenControl<Self>::IsActive() const {
    return Node() != nullptr;
}

template <class Self>
bool TweenControl<Self>::IsPlaying() const {
    TweenRunner* runner = nullptr;
    TweenNode* node = Node(&runner);
    // A tween inside a sequence plays when the sequence does.
    while (node && !node->IsTopLevel()) node = &runner->nodes_[node->parent];
    return node && node->playing && !node->complete;
}

template <class Self>
bool TweenControl<Self>::IsComplete() const {
    const TweenNode* node = Node();
    return node && node->complete;
}

template <class Self>
float TweenControl<Self>::Duration() const {
    const TweenNode* node = Node();
    // While speedBased is set the field holds a speed, so 0 is returned instead of a misleading
    // number of seconds.
    return node && !node->speedBased ? node->duration : 0.f;
}

// The template bodies live in this file, so each handle type needs an instantiation here; a new
// one without it would fail to link.
template class TweenControl<Tween>;
template class TweenControl<Sequence>;

}  // namespace engine
