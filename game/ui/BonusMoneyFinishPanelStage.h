#pragma once
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/ui/FinishPanelStageBase.h"
#include "game/ui/NoThanksButton.h"
#include "game/ui/RewardedButton.h"
#include "game/ui/RewardedMoneyMultiplierWidget.h"

namespace engine {
class Camera;
class Canvas;
}  // namespace engine

// The finish screen's bonus offer: the level's money, multiplied by the swinging pointer, for
// watching a rewarded ad; "no thanks" moves on without it. A level that earned nothing skips it
// unseen.
class BonusMoneyFinishPanelStage final : public FinishPanelStageBase {
public:
    static constexpr std::string_view Key = "LevelCompleteBonusMoneyOffer";
    static constexpr std::string_view BlastSourceID = "level_complete_bonus_multiplier";
    // Real seconds the coins fly before the stage moves on.
    static constexpr float BlastDuration = 2.25f;

    engine::Handle<RewardedMoneyMultiplierWidget> moneyMultiplierWidget;
    engine::Handle<RewardedButton> rewardedButton;
    engine::Handle<NoThanksButton> noThanksButton;

    template <class V>
    void Reflect(V& v) {
        FinishPanelStageBase::Reflect(v);
        v("moneyMultiplierWidget", moneyMultiplierWidget);
        v("rewardedButton", rewardedButton);
        v("noThanksButton", noThanksButton);
    }

    int BaseMoneyReward() const { return baseMoneyReward_; }
    int RewardedMoneyReward() const { return rewardedMoneyReward_; }

    void UpdateBaseMoney();
    void UpdateRewardedMoney();
    void SetButtonsInteractability(bool isInteractable);
    void RewardedButtonClicked();
    void NoThanksButtonClicked();
    void StartMoneyBlast();

protected:
    void OnInitialize() override;
    void OnStartStage(bool instant, const std::function<void()>& reveal) override;

private:
    void SetPointerPaused(bool isPaused);
    void RewardedAd_OnCompleted(bool rewardEarned);

    engine::Handle<engine::Canvas> _rootCanvas;
    engine::Handle<engine::Camera> _canvasCamera;
    engine::Subscription multiplierSubscription_;
    engine::Subscription rewardedClickSubscription_;
    engine::Subscription noThanksClickSubscription_;
    int baseMoneyReward_ = 0;
    int rewardedMoneyReward_ = 0;
    bool isAdPending_ = false;
};
