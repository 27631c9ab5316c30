#pragma once
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class CanvasGroup;
}
class GameManager;

// One step of the finish screen: pops its children in when it starts, waits for the player and
// fades out when asked to finish, then reports it is done.
class FinishPanelStageBase : public engine::Component {
public:
    static constexpr float FadeDuration = 0.25f;
    static constexpr float ScaleDuration = 0.5f;
    static constexpr float MaxScaleDelay = 0.3f;

    std::vector<engine::Handle<engine::Transform>> animatedTransforms;

    template <class V>
    void Reflect(V& v) {
        v("animatedTransforms", animatedTransforms);
    }

    bool IsInitialized() const { return isInitialized_; }
    bool IsActive() const { return isActive_; }
    bool IsStageEverPlayed() const { return isStageEverPlayed_; }
    engine::CanvasGroup* CanvasGroup() const { return canvasGroup_.Get(); }
    ::GameManager* GameManager() const { return gameManager_.Get(); }

    // Once: remembers the children's scales and starts hidden.
    void Initialize(::GameManager& gameManager);
    void SetVisibility(bool isVisible);
    // Ignored while the stage is already running.
    void StartStage(bool instant);
    void RequestStageFinish(bool instant);
    void CompletelyFinishThisStage();
    void DoScaleChildObjectAnimated(bool isReveal, std::function<void()> onComplete);
    void DoFadePanelAnimated(bool isReveal, std::function<void()> onComplete);

    engine::Event<FinishPanelStageBase*> OnStageFinish;
    engine::Event<> OnScaleTweenCompleted;

protected:
    virtual void OnInitialize() {}
    // The stage calls `reveal` when it wants to be seen (or never, to pass unseen).
    virtual void OnStartStage(bool instant, const std::function<void()>& reveal) = 0;
    virtual void OnBeforeRequestStageFinish() {}
    void OnDestroy() override;

private:
    void Reveal();

    engine::Handle<engine::CanvasGroup> canvasGroup_;
    engine::Handle<::GameManager> gameManager_;
    std::vector<std::pair<engine::Handle<engine::Transform>, engine::Vec3>> _originalAnimatedTransformScales;
    bool isInitialized_ = false;
    bool isActive_ = false;
    bool isStageEverPlayed_ = false;
};
