#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "game/marketing/AdPlatformBase.h"
#include "game/marketing/InterstitialDummyPanel.h"
#include "game/marketing/ManagerBase.h"
#include "game/marketing/RewardedDummyPanel.h"

namespace TavikGames::Marketing {

// Decides whether an advertisement may be shown and relays it to the ad platform: show rules,
// the interstitial cooldown, game pause while an ad is on screen, persisted watch counts and the
// events the marketing manager turns into analytics. One ad at a time: a request made while
// another ad is under way is refused at once.
class AdsManager final : public ManagerBase {
public:
    static constexpr std::string_view TotalWatchedInterstitialCountKey = "TotalWatchedInterstitialCount";
    static constexpr std::string_view TotalWatchedRewardedCountKey = "TotalWatchedRewardedCount";
    static constexpr int DpReferenceDpiValue = 160;

    struct ShowInterstitialData {
        InterstitialAdSource source = InterstitialAdSource::Other;
        std::function<void()> completeCallback;
    };
    struct ShowRewardedData {
        RewardedAdCategory category = RewardedAdCategory::Other;
        RewardedAdSource source = RewardedAdSource::Other;
        std::string origin;
        std::function<void(bool)> completeCallback;
    };

    AdsManager();
    ~AdsManager() override;

    // The panels of the dummy platform, which every build uses (the publisher's kit is not there).
    engine::Handle<InterstitialDummyPanel> interstitialDummyPanel;
    engine::Handle<RewardedDummyPanel> rewardedDummyPanel;

    template <class V>
    void Reflect(V& v) {
        v("interstitialDummyPanel", interstitialDummyPanel);
        v("rewardedDummyPanel", rewardedDummyPanel);
    }

    // Set before initialisation to use a platform other than the dummy one.
    std::unique_ptr<AdPlatformBase> AdPlatform;
    bool IsAllAdsBlocked = false;
    bool IsRewardedAdsBypassed = false;
    bool IsBannerAdsEnabled = true;
    bool IsInterstitialAdsEnabled = true;
    bool IsRewardedAdsEnabled = true;
    bool IsBannerAdsReady = false;
    bool IsInterstitialAdsReady = false;
    bool IsRewardedAdsReady = false;

    // Read from and written to the store on every call.
    int TotalWatchedInterstitialCount() const;
    void SetTotalWatchedInterstitialCount(int count);
    int TotalWatchedRewardedCount() const;
    void SetTotalWatchedRewardedCount(int count);

    bool IsInterstitialAutoHandled() const { return AdPlatform && AdPlatform->IsInterstitialAutoHandled(); }
    // Real seconds since the later of the last interstitial and rewarded completions.
    bool IsInterstitialCooldownSafe() const;
    bool CanShowBannerAd() const;
    bool CanShowInterstitialAd() const;
    bool CanShowRewardedAd() const;
    // An ad was asked of the platform and has not closed yet.
    bool IsShowPending() const { return isShowPending_; }

    // `onComplete` runs once the ad has closed, or at once when the request is refused.
    void ShowInterstitial(InterstitialAdSource source, std::function<void()> onComplete);
    // `onComplete(rewardEarned)` runs once the ad has closed, with false at once when refused.
    void ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin,
                      std::function<void(bool)> onComplete);
    void SetBannerVisibility(bool isVisible);
    // The level-end interstitial when the configuration asks for one at this level.
    void TryShowLevelFinishInterstitial();

    engine::Event<bool, const std::string&> OnBannerLoadFinished;
    engine::Event<bool, const std::string&> OnInterstitialLoadFinished;
    engine::Event<> OnInterstitialShowStarted;
    engine::Event<bool> OnInterstitialShowCompleted;
    engine::Event<bool> OnInterstitialReadyStateChanged;
    engine::Event<bool, const std::string&> OnRewardedLoadFinished;
    engine::Event<const std::string&> OnRewardedShowStarted;
    engine::Event<bool, bool, const std::string&> OnRewardedShowCompleted;
    engine::Event<bool> OnRewardedReadyStateChanged;

protected:
    void OnInitialize() override;
    void Update() override;

private:
    void AdPlatform_OnInitializeStatusChanged(ProcessStatus status);
    void AdPlatform_OnBannerLoadFinished(bool success, const std::string& errorMessage);
    void AdPlatform_OnInterstitialLoadFinished(bool success, const std::string& errorMessage);
    void AdPlatform_OnInterstitialShowStarted();
    void AdPlatform_OnInterstitialShowCompleted(bool success);
    void AdPlatform_OnRewardedLoadFinished(bool success, const std::string& errorMessage);
    void AdPlatform_OnRewardedShowStarted();
    void AdPlatform_OnRewardedShowCompleted(bool success, bool rewardEarned);

    ShowInterstitialData _lastShowInterstitialData;
    ShowRewardedData _lastShowRewardedData;
    double _interstitialLastShowCompletedTime = 0.0;
    double _rewardedLastShowCompletedTime = 0.0;
    bool isShowPending_ = false;
};

}  // namespace TavikGames::Marketing
