#pragma once
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/marketing/InterstitialAdSource.h"
#include "game/marketing/PlatformBase.h"
#include "game/marketing/RewardedAdCategory.h"
#include "game/marketing/RewardedAdSource.h"

namespace TavikGames::Marketing {

// The service that loads and shows advertisements for the ads manager and reports back through
// these events. The defaults describe a platform with nothing to show: never ready, and a show
// request fails at once so that the caller's callback still runs.
class AdPlatformBase : public PlatformBase {
public:
    virtual bool IsBannerBackgroundAutoHandled() const { return false; }
    virtual bool IsInterstitialAutoHandled() const { return false; }
    virtual void LoadBanner() {}
    virtual void DestroyBanner() {}
    virtual void ShowBanner() {}
    virtual void HideBanner() {}
    // Density-independent points.
    virtual float GetBannerHeight() const { return 50.f; }
    virtual void LoadInterstitial() {}
    virtual bool IsInterstitialReady() const { return false; }
    virtual void ShowInterstitial(InterstitialAdSource) { InterstitialShowFinished(false); }
    virtual void LoadRewarded() {}
    virtual bool IsRewardedReady() const { return false; }
    virtual void ShowRewarded(RewardedAdCategory, RewardedAdSource, std::string_view) {
        RewardedShowFinished(false, false);
    }
    // Every frame once the ads manager is initialised.
    virtual void OnUpdate() {}

    engine::Event<bool, const std::string&> OnBannerLoadFinished;
    engine::Event<bool, const std::string&> OnInterstitialLoadFinished;
    engine::Event<> OnInterstitialShowStarted;
    engine::Event<bool> OnInterstitialShowCompleted;
    engine::Event<bool, const std::string&> OnRewardedLoadFinished;
    engine::Event<> OnRewardedShowStarted;
    engine::Event<bool, bool> OnRewardedShowCompleted;

protected:
    void BannerLoadFinished(bool success, const std::string& errorMessage) {
        OnBannerLoadFinished.Raise(success, errorMessage);
    }
    void InterstitialLoadFinished(bool success, const std::string& errorMessage) {
        OnInterstitialLoadFinished.Raise(success, errorMessage);
    }
    void InterstitialShowStarted() { OnInterstitialShowStarted.Raise(); }
    void InterstitialShowFinished(bool success) { OnInterstitialShowCompleted.Raise(success); }
    void RewardedLoadFinished(bool success, const std::string& errorMessage) {
        OnRewardedLoadFinished.Raise(success, errorMessage);
    }
    void RewardedShowStarted() { OnRewardedShowStarted.Raise(); }
    void RewardedShowFinished(bool success, bool rewardEarned) {
        OnRewardedShowCompleted.Raise(success, rewardEarned);
    }
};

}  // namespace TavikGames::Marketing
