/*
 * Takes a stage from hidden through revealed to finished, while the derived stage decides in
 * OnStartStage whether and when to call the reveal callback. Initialize must come first, since it
 * finds the canvas group and records the scales the children grow to. Input opens only after the
 * pop-in ends. A finish request fades the stage out, or ends it at once if it was never revealed,
 * and both ways lead to CompletelyFinishThisStage, which raises OnStageFinish.
 */
#include "game/ui/FinishPanelStageBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameManager.h"

void FinishPanelStageBase::Initialize(::GameManager& gameManager) {
    if (isInitialized_) return;
    gameManager_ = &gameManager;
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup_) {
        engine::LogWarning("\"", gameObject().Path(),
                           "\": the finish stage has no canvas group; one is added");
        canvasGroup_ = gameObject().AddComponent<engine::CanvasGroup>();
    }
    _originalAnimatedTransformScales.clear();
    // Recorded once, while the children still have their own scales; a reveal sets them to zero,
    // and reading them again then would lose the real size.
    for (const auto& animated : animatedTransforms)
        if (animated) _originalAnimatedTransformScales.emplace_back(animated, animated->LocalScale());
    SetVisibility(false);
    isInitialized_ = true;
    OnInitialize();
}

void FinishPanelStageBase::SetVisibility(bool isVisible) {
    if (!canvasGroup_) return;
    canvasGroup_->alpha = isVisible ? 1.f : 0.f;
    canvasGroup_->interactable = isVisible;
    canvasGroup_->blocksRaycasts = isVisible;
}

void FinishPanelStageBase::StartStage(bool instant) {
    if (isActive_) return;
    // Set before the hook, which may request the finish right away; setting it afterwards would
    // leave a finished stage marked as running.
    isActive_ = true;
    OnStartStage(instant, engine::WhileAlive(this, &FinishPanelStageBase::Reveal));
}

void FinishPanelStageBase::Reveal() {
    isStageEverPlayed_ = true;
    SetVisibility(true);
    // SetVisibility has just opened input; it stays closed until the children have popped in.
    if (canvasGroup_) canvasGroup_->interactable = false;
    engine::Handle<FinishPanelStageBase> self(this);
    DoScaleChildObjectAnimated(true, [self] {
        if (!self) return;
        if (self->canvasGroup_) self->canvasGroup_->interactable = true;
        self->OnScaleTweenCompleted.Raise();
    });
}

void FinishPanelStageBase::RequestStageFinish(bool instant) {
    OnBeforeRequestStageFinish();
    isActive_ = false;
    // A stage that was never revealed is still hidden, so there is nothing to fade.
    if (!isStageEverPlayed_ || instant) {
        CompletelyFinishThisStage();
        return;
    }
    if (canvasGroup_) canvasGroup_->interactable = false;
    DoFadePanelAnimated(false, engine::WhileAlive(this, &FinishPanelStageBase::CompletelyFinishThisStage));
}

void FinishPanelStageBase::CompletelyFinishThisStage() {
    // The state is reset before the event, because a listener may start the next stage from inside
    // it.
    isStageEverPlayed_ = false;
    SetVisibility(false);
    OnStageFinish.Raise(this);
}

void FinishPanelStageBase::DoFadePanelAnimated(bool isReveal, std::function<void()> onComplete) {
    if (!canvasGroup_) {
        // The completion still runs without a group, so a finish request does not get stuck
        // waiting for a fade.
        if (onComplete) onComplete();
        return;
    }
    engine::Handle<engine::CanvasGroup> group = canvasGroup_;
    group->alpha = isReveal ? 0.f : 1.f;
    engine::Tweens::To<float>([group] { return group ? group->alpha : 0.f; },
                              [group](const float& a) {
                                  if (group) group->alpha = a;
                              },
                              isReveal ? 1.f : 0.f, FadeDuration, &scene())
        .SetEase(engine::Ease::Linear)
        .SetLink(gameObject())
        .OnComplete(std::move(onComplete));
}

void FinishPanelStageBase::DoScaleChildObjectAnimated(bool isReveal, std::function<void()> onComplete) {
    engine::Sequence sequence = engine::Tweens::NewSequence(&scene());
    for (const auto& [animated, original] : _originalAnimatedTransformScales) {
        if (!animated) continue;
        const engine::Vec3 from = isReveal ? engine::Vec3(0.f) : original;
        const engine::Vec3 to = isReveal ? original : engine::Vec3(0.f);
        // Applied at once because the tween starts only after its random delay; until then a child
        // being revealed would show at full size. With a delay of up to 0.3 s and a tween of 0.5
        // s, the whole pop-in takes at most 0.8 s.
        animated->SetLocalScale(from);
        engine::Handle<engine::Transform> target = animated;
        const float delay = engine::Random::Global().Range(0.f, MaxScaleDelay);
        sequence.Insert(delay, engine::Tweens::Scale(*animated, to, ScaleDuration)
                                   .SetEase(engine::Ease::OutBack)
                                   .OnComplete([target, to] {
                                       if (target) target->SetLocalScale(to);
                                   }));
    }
    sequence.SetLink(gameObject()).OnComplete(std::move(onComplete));
}

void FinishPanelStageBase::OnDestroy() {
    OnStageFinish.Clear();
    OnScaleTweenCompleted.Clear();
}
