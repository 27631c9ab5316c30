#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/marketing/DummyAdPanelBase.h"

namespace TavikGames::Marketing {

// The dummy platform's rewarded ad: appears after a short load, pays only through the get-reward
// button (free once the countdown has run out); closing it pays nothing.
class RewardedDummyPanel final : public DummyAdPanelBase {
public:
    static constexpr float ShowDelay = 1.5f;

    engine::Handle<engine::Button> getRewardButton;

    template <class V>
    void Reflect(V& v) {
        DummyAdPanelBase::Reflect(v);
        v("getRewardButton", getRewardButton);
    }

    bool IsDelayingShowPanel() const { return _isDelayingShowPanel; }

    // Shows after ShowDelay seconds of game time; ignored while a show is pending or on screen.
    void ShowPanel();
    void CloseButtonClicked() override;
    void GetRewardButtonClicked();

    engine::Event<> OnShown;
    engine::Event<bool> OnClosed;

protected:
    void OnInitialize() override;
    engine::Button* CountdownButton() const override { return getRewardButton.Get(); }

private:
    void DelayedShowPanel();
    void Finish(bool rewardEarned);

    engine::Subscription getRewardSubscription_;
    bool _isDelayingShowPanel = false;
};

}  // namespace TavikGames::Marketing
