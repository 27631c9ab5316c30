/*
 * Offers the level's money again, multiplied by a moving bar, in return for a rewarded ad.
 * OnInitialize wires the bar and buttons once; OnStartStage then works out the base amount and the
 * offer, which follows the bar until a button freezes it. A finished ad leads to the wallet payout
 * and a delayed finish, a failed one reopens the offer, and "no thanks" finishes without a payout
 * here. The pending flag and the base and rewarded amounts are shared by these steps.
 */
#include "game/ui/BonusMoneyFinishPanelStage.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/core/GameConfigs.h"
#include "game/economy/PlayerWallet.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/MarketingManager.h"
#include "game/support/GenericUtilities.h"

namespace mk = TavikGames::Marketing;

namespace {

// Nearest integer, halves to the even neighbour; 0 (logged) for what is no number of coins.
int RoundMoney(double amount, const char* what) {
    const double rounded = std::nearbyint(amount);
    // The bound lies inside the int range (2147483647), which keeps the cast below defined; NaN
    // and infinity are caught as well.
    if (!std::isfinite(rounded) || std::fabs(rounded) > 2e9) {
        engine::LogError("BonusMoneyFinishPanelStage: the ", what, " ", amount,
                         " is no amount of money; 0 is offered");
        return 0;
    }
    return static_cast<int>(rounded);
}

}  // namespace

void BonusMoneyFinishPanelStage::OnInitialize() {
    _rootCanvas = GetComponentInParent<engine::Canvas>();
    if (_rootCanvas) _canvasCamera = _rootCanvas->EventCamera();
    if (RewardedMoneyMultiplierWidget* widget = moneyMultiplierWidget.Get()) {
        // Config values go in before the widget's Initialize; without configs it keeps its own.
        if (const GameConfigs* configs = GameConfigs::Instance) {
            widget->pointerRotateDuration = configs->FinishBonusMoneyPointerRotateDuration;
            widget->multiplierValues = configs->FinishBonusMoneyBarMultipliers;
        }
        widget->Initialize();
        // The bar stands still until OnStartStage releases it.
        widget->SetPauseState(true);
        // Each change of the bar's multiplier recomputes the offer and the button's text.
        multiplierSubscription_ =
            widget->OnCurrentMultiplierValueChanged.Subscribe([this](float) { UpdateRewardedMoney(); });
    } else {
        engine::LogError("\"", gameObject().Path(),
                         "\": the bonus stage has no multiplier bar; the bonus is x1");
    }
    if (RewardedButton* button = rewardedButton.Get()) {
        button->Initialize();
        if (engine::Button* clickable = button->Button())
            rewardedClickSubscription_ = clickable->onClick.Subscribe([this] { RewardedButtonClicked(); });
    } else {
        engine::LogError("\"", gameObject().Path(), "\": the bonus stage has no rewarded button");
    }
    if (NoThanksButton* button = noThanksButton.Get(); button && button->Button()) {
        noThanksClickSubscription_ = button->Button()->onClick.Subscribe([this] { NoThanksButtonClicked(); });
    } else {
        engine::LogError("\"", gameObject().Path(), "\": the bonus stage has no \"no thanks\" button");
    }
}

void BonusMoneyFinishPanelStage::OnStartStage(bool, const std::function<void()>& reveal) {
    SetPointerPaused(false);
    SetButtonsInteractability(true);
    // Base first: the rewarded amount is a multiple of it.
    UpdateBaseMoney();
    UpdateRewardedMoney();
    // With nothing earned there is nothing to multiply, so the stage ends without being revealed
    // or reported as shown.
    if (baseMoneyReward_ <= 0) {
        SetPointerPaused(true);
        RequestStageFinish(false);
        return;
    }
    reveal();
    if (noThanksButton) noThanksButton->PlayFadeIn();
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics()) analytics->PopupShown(Key);
}

void BonusMoneyFinishPanelStage::SetPointerPaused(bool isPaused) {
    if (moneyMultiplierWidget) moneyMultiplierWidget->SetPauseState(isPaused);
}

void BonusMoneyFinishPanelStage::UpdateBaseMoney() {
    const GameConfigs* configs = GameConfigs::Instance;
    const float percent = configs ? configs->FinishBonusMoneyRewardRandomnessPercent : 0.f;
    // The spread is in percent, either way: with 10, r lies between -10 and 10, and 200 earned at
    // r = 5 becomes 210. A percent that is not finite means no spread.
    const float r = std::isfinite(percent) ? engine::Random::Global().Range(-percent, percent) : 0.f;
    const ::GameManager* manager = GameManager();
    const GameplayController* gameplay = manager ? manager->gameplayController.Get() : nullptr;
    // Without a gameplay controller the earnings count as 0, which makes OnStartStage skip the
    // offer.
    const double earned = gameplay ? gameplay->EarnedSoftCurrencyInLevel() : 0.0;
    baseMoneyReward_ = RoundMoney(earned * (1.0 + r / 100.0), "level's money");
}

void BonusMoneyFinishPanelStage::UpdateRewardedMoney() {
    // A missing bar counts as x1. With a base of 210 and the bar at 2.5 the offer is 525.
    const float multiplier = moneyMultiplierWidget ? moneyMultiplierWidget->CurrentMultiplierValue() : 1.f;
    rewardedMoneyReward_ = RoundMoney(static_cast<double>(multiplier) * baseMoneyReward_, "bonus");
    if (rewardedButton)
        rewardedButton->SetButtonText(GenericUtilities::KiloFormatNumber(rewardedMoneyReward_) +
                                      " <sprite=0>");
}

void BonusMoneyFinishPanelStage::SetButtonsInteractability(bool isInteractable) {
    if (rewardedButton) rewardedButton->SetActiveState(isInteractable);
    if (noThanksButton && noThanksButton->Button()) noThanksButton->Button()->interactable = isInteractable;
}

void BonusMoneyFinishPanelStage::RewardedButtonClicked() {
    // Once per offer: a press while the ad runs or after leaving must not ask again.
    if (!IsActive() || isAdPending_) return;
    // The bar has to stop before the ad starts, since a later change would alter the amount that
    // StartMoneyBlast pays.
    SetPointerPaused(true);
    SetButtonsInteractability(false);
    // Raised before the ad is requested, because RewardedAd_OnCompleted is what lowers it, and
    // without an ads manager that runs right here.
    isAdPending_ = true;
    mk::AdsManager* ads = mk::MarketingManager::Ads();
    if (!ads) {
        engine::LogError("\"", gameObject().Path(), "\": no ads manager; the bonus cannot be watched");
        RewardedAd_OnCompleted(false);
        return;
    }
    // The answer may arrive after the stage is gone, so the callback holds a handle and tests it
    // instead of using a bare pointer.
    engine::Handle<BonusMoneyFinishPanelStage> self(this);
    ads->ShowRewarded(mk::RewardedAdCategory::Income, mk::RewardedAdSource::NormalLevel, Key,
                      [self](bool rewardEarned) {
                          if (self) self->RewardedAd_OnCompleted(rewardEarned);
                      });
}

void BonusMoneyFinishPanelStage::RewardedAd_OnCompleted(bool rewardEarned) {
    isAdPending_ = false;
    // On success the bar stays paused and the buttons stay disabled while the blast plays.
    // Otherwise both are released below, and the player can try again or decline.
    if (rewardEarned) {
        StartMoneyBlast();
        if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics())
            analytics->PopupAccepted(Key);
        return;
    }
    SetPointerPaused(false);
    SetButtonsInteractability(true);
}

void BonusMoneyFinishPanelStage::NoThanksButtonClicked() {
    // Ignored while an ad is pending, so the stage cannot finish underneath it.
    if (!IsActive() || isAdPending_) return;
    SetPointerPaused(true);
    SetButtonsInteractability(false);
    RequestStageFinish(false);
    if (mk::AnalyticsManager* analytics = mk::MarketingManager::Analytics()) analytics->PopupRejected(Key);
}

void BonusMoneyFinishPanelStage::StartMoneyBlast() {
    // Stays at (0, 0) if the button or its rectangle is missing; the money is still paid.
    engine::Vec2 screenPosition(0.f);
    if (rewardedButton) {
        if (const auto* rect = rewardedButton->GetComponent<engine::RectTransform>()) {
            // Corners 0 and 2 are diagonal opposites, so their midpoint is the button's centre,
            // where the blast starts.
            const auto corners = rect->GetWorldCorners();
            screenPosition = engine::RectTransformUtility::WorldToScreenPoint(
                _canvasCamera.Get(), (corners[0] + corners[2]) * 0.5f);
        }
    }
    PlayerWallet* wallet = GameManager() ? GameManager()->MainWallet() : nullptr;
    if (wallet) {
        wallet->AddCurrencyWithBlast(
            PlayerWallet::IncomeData(std::string(BlastSourceID), static_cast<float>(rewardedMoneyReward_),
                                     false),
            screenPosition);
    } else {
        engine::LogError("\"", gameObject().Path(), "\": no wallet; the bonus of ", rewardedMoneyReward_,
                         " is lost");
    }
    // Scheduled even without a wallet, since the stage would otherwise never finish. The call
    // captures this and is therefore linked to the game object.
    engine::Tweens::DelayedCall(
        BlastDuration, [this] { RequestStageFinish(false); }, true, &scene())
        .SetLink(gameObject());
}
