#pragma once
#include <string_view>

#include "engine/core/Reflection.h"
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
        // Valid ranges, refused from remote values: waits may be 0 (no cooldown, an instant load),
        // level numbers and frequencies are never negative (a frequency of 0 never shows).
        const engine::FieldMarks wait = engine::FieldMarks::Ranged(0.f, 86400.f);
        const engine::FieldMarks level = engine::FieldMarks::Ranged(0.f, 1e6f);
        v("IsAllAdsBlocked", IsAllAdsBlocked);
        v("IsBannerAdsEnabled", IsBannerAdsEnabled);
        v("IsInterstitialAdsEnabled", IsInterstitialAdsEnabled);
        v("InterstitialSafeDuration", InterstitialSafeDuration, wait);
        v("InterstitialAutoShowAtLevelFinish", InterstitialAutoShowAtLevelFinish);
        v("InterstitialFirstLevelToDisplay", InterstitialFirstLevelToDisplay, level);
        v("InterstitialLevelFrequency", InterstitialLevelFrequency, level);
        v("IsRewardedAdsEnabled", IsRewardedAdsEnabled);
        v("IsRewardedAdsBypassed", IsRewardedAdsBypassed);
        v("BannerDummyFakeLoadDuration", BannerDummyFakeLoadDuration, wait);
        v("RewardedDummyFakeLoadDuration", RewardedDummyFakeLoadDuration, wait);
        v("EnableRateUsPopup", EnableRateUsPopup);
        v("RateUsPopupRequiredLifetimeLevel", RateUsPopupRequiredLifetimeLevel, level);
        v("RateUsPopupRequiredSessionLevel", RateUsPopupRequiredSessionLevel, level);
        v("MarketingManagerLogLevel", MarketingManagerLogLevel);
    }

private:
    bool isRemoteConfigApplied_ = false;
};

}  // namespace TavikGames::Marketing
