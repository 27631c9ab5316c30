#pragma once
#include "game/marketing/AdPlatformBase.h"

namespace TavikGames::Marketing {

// Adapter for the publisher's game kit, which shows its ads by itself: never ready here, and a
// direct show request fails at once.
class BrontelSprockoAdPlatform final : public AdPlatformBase {
public:
    bool IsBannerBackgroundAutoHandled() const override { return true; }
    bool IsInterstitialAutoHandled() const override { return true; }
    void LoadBanner() override {}
    void DestroyBanner() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    float GetBannerHeight() const override { return 50.f; }
    void LoadInterstitial() override {}
    bool IsInterstitialReady() const override { return false; }
    void ShowInterstitial(InterstitialAdSource) override { InterstitialShowFinished(false); }
    void LoadRewarded() override {}
    bool IsRewardedReady() const override { return false; }
    void ShowRewarded(RewardedAdCategory, RewardedAdSource, std::string_view) override {
        RewardedShowFinished(false, false);
    }

protected:
    void OnInitialize() override { InitializeCompleted(); }
};

}  // namespace TavikGames::Marketing
