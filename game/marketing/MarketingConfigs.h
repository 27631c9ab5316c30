#pragma once
#include <string_view>

#include "game/marketing/LogLevel.h"

namespace engine {
class RemoteConfigService;
}

namespace TavikGames::Marketing {

// Tunables of the marketing layer; one shared runtime instance, bound to remote values once.
class MarketingConfigs {
public:
    static inline MarketingConfigs* Instance = nullptr;
    static constexpr std::string_view DefaultAssetPath = "configs/MarketingConfigs.json";

    bool IsAllAdsBlocked = false;
    bool IsBannerAdsEnabled = true;
    bool IsInterstitialAdsEnabled = true;
    float InterstitialSafeDuration = 30.f;
    bool InterstitialAutoShowAtLevelFinish = false;
    int InterstitialFirstLevelToDisplay = 2;
    int InterstitialLevelFrequency = 1;
    bool IsRewardedAdsEnabled = true;
    bool IsRewardedAdsBypassed = false;
    float BannerDummyFakeLoadDuration = 3.f;
    float RewardedDummyFakeLoadDuration = 4.f;
    bool EnableRateUsPopup = true;
    int RateUsPopupRequiredLifetimeLevel = 5;
    int RateUsPopupRequiredSessionLevel = 2;
    LogLevel MarketingManagerLogLevel = LogLevel::Error;

    bool IsRemoteConfigApplied() const { return isRemoteConfigApplied_; }

    void Initialize() { Instance = this; }
    // Every field of a supported type under its own name (the log level, an enumeration, is not).
    void ApplyRemoteConfig();
    void ApplyRemoteConfig(const engine::RemoteConfigService& service);

    template <class V>
    void Reflect(V& v) {
        v("IsAllAdsBlocked", IsAllAdsBlocked);
        v("IsBannerAdsEnabled", IsBannerAdsEnabled);
        v("IsInterstitialAdsEnabled", IsInterstitialAdsEnabled);
        v("InterstitialSafeDuration", InterstitialSafeDuration);
        v("InterstitialAutoShowAtLevelFinish", InterstitialAutoShowAtLevelFinish);
        v("InterstitialFirstLevelToDisplay", InterstitialFirstLevelToDisplay);
        v("InterstitialLevelFrequency", InterstitialLevelFrequency);
        v("IsRewardedAdsEnabled", IsRewardedAdsEnabled);
        v("IsRewardedAdsBypassed", IsRewardedAdsBypassed);
        v("BannerDummyFakeLoadDuration", BannerDummyFakeLoadDuration);
        v("RewardedDummyFakeLoadDuration", RewardedDummyFakeLoadDuration);
        v("EnableRateUsPopup", EnableRateUsPopup);
        v("RateUsPopupRequiredLifetimeLevel", RateUsPopupRequiredLifetimeLevel);
        v("RateUsPopupRequiredSessionLevel", RateUsPopupRequiredSessionLevel);
        v("MarketingManagerLogLevel", MarketingManagerLogLevel);
    }

private:
    bool isRemoteConfigApplied_ = false;
};

}  // namespace TavikGames::Marketing
