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
// these events.
class AdPlatformBase : public PlatformBase {
public:
    virtual bool IsBannerBackgroundAutoHandled() const = 0;
    virtual bool IsInterstitialAutoHandled() const = 0;
    virtual void LoadBanner() = 0;
    virtual void DestroyBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Density-independent points.
    virtual float GetBannerHeight() const = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(InterstitialAdSource interSource) = 0;
    virtual void LoadRewarded() = 0;
    virtual bool IsRewardedReady() const = 0;
    virtual void ShowRewarded(RewardedAdCategory category, RewardedAdSource source,
                              std::string_view origin) = 0;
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
