#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/marketing/AdPlatformBase.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/RewardedDummyPanel.h"

namespace TavikGames::Marketing {

// Advertisements without any ad service: loading times are faked from the marketing configuration
// (in game time) and the two in-game panels stand in for the ads, so every ad flow of the game can
// be played. Without its panels it can show nothing and fails each request at once.
class DummyAdPlatform final : public AdPlatformBase {
public:
    engine::Handle<Marketing::InterstitialDummyPanel> InterstitialDummyPanel;
    engine::Handle<Marketing::RewardedDummyPanel> RewardedDummyPanel;

    // Before use: keeps the panels, initialises them and listens to them.
    void Prepare(Marketing::InterstitialDummyPanel* interstitialDummyPanel,
                 Marketing::RewardedDummyPanel* rewardedDummyPanel);

    void LoadBanner() override;
    bool IsInterstitialReady() const override { return static_cast<bool>(InterstitialDummyPanel); }
    void ShowInterstitial(InterstitialAdSource interSource) override;
    bool IsRewardedReady() const override;
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin) override;
    void OnUpdate() override;

protected:
    void OnInitialize() override;

private:
    void InterstitialDummyPanel_OnShown();
    void InterstitialDummyPanel_OnClosed();
    void RewardedDummyPanel_OnShown();
    void RewardedDummyPanel_OnClosed(bool rewardEarned);

    double _bannerDummyLastLoadRequestTime = -1.0;
    bool _bannerDummyLoadCompleteEventSent = false;
    double _rewardedDummyLastShowStartTime = 0.0;
    engine::Subscription interstitialShown_;
    engine::Subscription interstitialClosed_;
    engine::Subscription rewardedShown_;
    engine::Subscription rewardedClosed_;
};

}  // namespace TavikGames::Marketing
