/*
 * Simulates a rewarded ad's life: a delayed show, then a close that reports whether the reward was
 * earned.
 */
#include "game/marketing/RewardedDummyPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace TavikGames::Marketing {

void RewardedDummyPanel::OnInitialize() {
    if (getRewardButton) {
        getRewardSubscription_ = getRewardButton->onClick.Subscribe([this] { GetRewardButtonClicked(); });
    } else {
        engine::LogError("\"", gameObject().Path(), "\": the rewarded ad panel has no get-reward button");
    }
}

void RewardedDummyPanel::ShowPanel() {
    if (_isDelayingShowPanel || IsShown()) return;
    // Marks the gap before the panel opens, so a second ShowPanel call cannot queue another
    // delayed show.
    _isDelayingShowPanel = true;
    engine::Tweens::DelayedCall(
        ShowDelay, [this] { DelayedShowPanel(); }, false, &scene())
        .SetLink(gameObject());
}

void RewardedDummyPanel::DelayedShowPanel() {
    _isDelayingShowPanel = false;
    Open();
    OnShown.Raise();
}

void RewardedDummyPanel::CloseButtonClicked() {
    Finish(false);
}

void RewardedDummyPanel::GetRewardButtonClicked() {
    Finish(true);
}

void RewardedDummyPanel::Finish(bool rewardEarned) {
    // Both buttons end here; the check keeps a panel that is not on screen from raising OnClosed.
    if (!IsShown()) return;
    Close();
    OnClosed.Raise(rewardEarned);
}

}  // namespace TavikGames::Marketing
