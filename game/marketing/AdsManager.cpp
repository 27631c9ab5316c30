/*
 * Stands between game code that asks for ads and the platform that loads and shows them.
 * OnInitialize copies the switches from the configs, subscribes to the platform and starts it;
 * Update then polls readiness and reports changes. A show request is either answered at once or
 * stored with its callback and handed to the platform, whose completion event ends it.
 * Interstitial and rewarded ads share one pending flag, so a request made while either is under
 * way is turned down.
 */
#include "game/marketing/AdsManager.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/marketing/DummyAdPlatform.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingConfigs.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {
namespace {
const char* BoolText(bool value) {
    return value ? "True" : "False";
}
}  // namespace

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

int AdsManager::TotalWatchedInterstitialCount() const {
    return engine::Prefs::GetInt(TotalWatchedInterstitialCountKey, 0);
}
void AdsManager::SetTotalWatchedInterstitialCount(int count) {
    engine::Prefs::SetInt(TotalWatchedInterstitialCountKey, count);
}
int AdsManager::TotalWatchedRewardedCount() const {
    return engine::Prefs::GetInt(TotalWatchedRewardedCountKey, 0);
}
void AdsManager::SetTotalWatchedRewardedCount(int count) {
    engine::Prefs::SetInt(TotalWatchedRewardedCountKey, count);
}

// Both kinds of full-screen ad count, so a rewarded ad also holds back the next interstitial. With
// completions at 100 and 130 and a safe duration of 30, interstitials are allowed again from 160.
// Without configs the duration is 0.
bool AdsManager::IsInterstitialCooldownSafe() const {
    const double lastCompletion =
        std::max(_interstitialLastShowCompletedTime, _rewardedLastShowCompletedTime);
    const float safeDuration = MarketingConfigs ? MarketingConfigs->InterstitialSafeDuration : 0.f;
    return engine::Time::RealTime() - lastCompletion >= safeDuration;
}

bool AdsManager::CanShowBannerAd() const {
    return IsInitialized() && !IsAllAdsBlocked && IsBannerAdsEnabled && IsBannerAdsReady;
}

// Interstitials also wait for the cooldown, which rewarded ads and banners do not.
bool AdsManager::CanShowInterstitialAd() const {
    return IsInitialized() && !IsAllAdsBlocked && IsInterstitialAdsEnabled && IsInterstitialAdsReady &&
           IsInterstitialCooldownSafe();
}

bool AdsManager::CanShowRewardedAd() const {
    return IsInitialized() && !IsAllAdsBlocked && IsRewardedAdsEnabled && IsRewardedAdsReady;
}

void AdsManager::OnInitialize() {
    SDKLog::Info("AdsManager initialize started.");
    if (MarketingConfigs) {
        IsAllAdsBlocked = MarketingConfigs->IsAllAdsBlocked;
        IsBannerAdsEnabled = MarketingConfigs->IsBannerAdsEnabled;
        IsInterstitialAdsEnabled = MarketingConfigs->IsInterstitialAdsEnabled;
        IsRewardedAdsEnabled = MarketingConfigs->IsRewardedAdsEnabled;
        IsRewardedAdsBypassed = MarketingConfigs->IsRewardedAdsBypassed;
    }
    // A platform set beforehand is kept; otherwise the dummy steps in, so the calls below have one
    // to work with.
    if (!AdPlatform) {
        auto dummy = std::make_unique<DummyAdPlatform>();
        dummy->Prepare(interstitialDummyPanel.Get(), rewardedDummyPanel.Get());
        AdPlatform = std::move(dummy);
    }
    // Subscribing comes before Initialize because a status raised during that call would otherwise
    // be missed, and with it the step to InitializeCompleted.
    AdPlatform->OnInitializeStatusChanged.Subscribe(this, &AdsManager::AdPlatform_OnInitializeStatusChanged);
    AdPlatform->OnBannerLoadFinished.Subscribe(this, &AdsManager::AdPlatform_OnBannerLoadFinished);
    AdPlatform->OnInterstitialLoadFinished.Subscribe(this,
                                                     &AdsManager::AdPlatform_OnInterstitialLoadFinished);
    AdPlatform->OnInterstitialShowStarted.Subscribe(this, &AdsManager::AdPlatform_OnInterstitialShowStarted);
    AdPlatform->OnInterstitialShowCompleted.Subscribe(this,
                                                      &AdsManager::AdPlatform_OnInterstitialShowCompleted);
    AdPlatform->OnRewardedLoadFinished.Subscribe(this, &AdsManager::AdPlatform_OnRewardedLoadFinished);
    AdPlatform->OnRewardedShowStarted.Subscribe(this, &AdsManager::AdPlatform_OnRewardedShowStarted);
    AdPlatform->OnRewardedShowCompleted.Subscribe(this, &AdsManager::AdPlatform_OnRewardedShowCompleted);
    AdPlatform->Initialize(MarketingConfigs);
}

void AdsManager::AdPlatform_OnInitializeStatusChanged(ProcessStatus status) {
    SDKLog::Info("AdsManager initialize status changed as ", ToText(status), ".");
    if (status != ProcessStatus::Done) return;
    if (!IsAllAdsBlocked && IsBannerAdsEnabled) AdPlatform->LoadBanner();
    InitializeCompleted();
}

void AdsManager::Update() {
    if (!IsInitialized() || !AdPlatform) return;
    AdPlatform->OnUpdate();
    if (const bool ready = AdPlatform->IsInterstitialReady(); ready != IsInterstitialAdsReady) {
        // Stored before the event so that a listener calling CanShowInterstitialAd() sees the new
        // state. The comparison above limits the event to real changes instead of one per frame.
        IsInterstitialAdsReady = ready;
        OnInterstitialReadyStateChanged.Raise(ready);
        SDKLog::Info("Interstitial ready state changed as ", BoolText(ready), ".");
    }
    if (const bool ready = AdPlatform->IsRewardedReady(); ready != IsRewardedAdsReady) {
        IsRewardedAdsReady = ready;
        OnRewardedReadyStateChanged.Raise(ready);
        SDKLog::Info("Rewarded ready state changed as ", BoolText(ready), ".");
    }
}

void AdsManager::ShowInterstitial(InterstitialAdSource source, std::function<void()> onComplete) {
    if (isShowPending_) {
        // The ad under way keeps its own callback; this one is answered now.
        SDKLog::Info("Interstitial show request rejected. Another ad is under way.");
        if (onComplete) onComplete();
        return;
    }
    if (CanShowInterstitialAd()) {
        _lastShowInterstitialData = ShowInterstitialData{source, std::move(onComplete)};
        SDKLog::Info("Interstitial show request will be sent to ad platform.");
        // Set before the call because a platform may finish inside ShowInterstitial, as
        // AdPlatformBase does when it reports failure there. Setting the flag afterwards would
        // undo the reset in the completion handler and block later ads.
        isShowPending_ = true;
        AdPlatform->ShowInterstitial(source);
        return;
    }
    SDKLog::Info("Interstitial show request rejected. (IsInitialized:", BoolText(IsInitialized()),
                 ", IsAllAdsBlocked:", BoolText(IsAllAdsBlocked),
                 ", IsInterstitialAdsEnabled:", BoolText(IsInterstitialAdsEnabled),
                 ", IsInterstitialAdsReady:", BoolText(IsInterstitialAdsReady),
                 ", IsInterstitialCooldownSafe:", BoolText(IsInterstitialCooldownSafe()), ")");
    // The callback runs on rejection too, so a caller can put its next step there; it gets no sign
    // of whether an ad was shown.
    if (onComplete) onComplete();
}

void AdsManager::ShowRewarded(RewardedAdCategory category, RewardedAdSource source, std::string_view origin,
                              std::function<void(bool)> onComplete) {
    if (isShowPending_) {
        SDKLog::Info("Rewarded show request rejected. Another ad is under way.");
        if (onComplete) onComplete(false);
        return;
    }
    if (!CanShowRewardedAd()) {
        SDKLog::Info("Rewarded show request rejected. (IsInitialized:", BoolText(IsInitialized()),
                     ", IsAllAdsBlocked:", BoolText(IsAllAdsBlocked),
                     ", IsRewardedAdsEnabled:", BoolText(IsRewardedAdsEnabled),
                     ", IsRewardedAdsReady:", BoolText(IsRewardedAdsReady), ")");
        if (onComplete) onComplete(false);
        return;
    }
    // The origin is copied into a string because the text behind the view need not outlive this
    // call, while the show events read it later.
    _lastShowRewardedData = ShowRewardedData{category, source, std::string(origin), std::move(onComplete)};
    // Reached after the checks above, so a bypass still needs a ready rewarded ad. It goes through
    // the normal completion handler: the watched count rises, the cooldown restarts and the
    // callback gets true, but no show-started event is raised.
    if (IsRewardedAdsBypassed) {
        SDKLog::Info("Rewarded show request will be bypassed.");
        AdPlatform_OnRewardedShowCompleted(true, true);
        return;
    }
    SDKLog::Info("Rewarded show request will be sent to ad platform.");
    isShowPending_ = true;
    AdPlatform->ShowRewarded(category, source, origin);
}

void AdsManager::SetBannerVisibility(bool isVisible) {
    if (isVisible) {
        if (!CanShowBannerAd()) {
            SDKLog::Info("Banner show request rejected. (IsInitialized:", BoolText(IsInitialized()),
                         ", IsAllAdsBlocked:", BoolText(IsAllAdsBlocked),
                         ", IsBannerAdsEnabled:", BoolText(IsBannerAdsEnabled),
                         ", IsBannerAdsReady:", BoolText(IsBannerAdsReady), ")");
            return;
        }
        SDKLog::Info("Banner show request will be sent to ad platform.");
        AdPlatform->ShowBanner();
    } else if (!IsInitialized()) {
        SDKLog::Info("Banner hide request rejected. AdsManager not initialized yet.");
    } else {
        // Hiding needs an initialised manager and nothing more, so a banner can still be taken
        // down after ads are blocked or banners are disabled.
        SDKLog::Info("Banner hide request will be sent to ad platform.");
        AdPlatform->HideBanner();
    }
}

void AdsManager::TryShowLevelFinishInterstitial() {
    if (!MarketingConfigs || !GameStatus || !MarketingConfigs->InterstitialAutoShowAtLevelFinish) return;
    // The first-level limit uses the overall level index, the frequency below the session's. With
    // a first level of 3 and a frequency of 2, overall level 5 asks for an ad as the session's 4th
    // level but not as its 3rd.
    if (GameStatus->CurrentReadableLevelIndex() < MarketingConfigs->InterstitialFirstLevelToDisplay) return;
    // A frequency of 0 (or less) never shows.
    const int frequency = MarketingConfigs->InterstitialLevelFrequency;
    if (frequency <= 0 || GameStatus->CurrentReadableLevelIndexForSession() % frequency != 0) return;
    ShowInterstitial(InterstitialAdSource::LevelComplete, nullptr);
}

void AdsManager::AdPlatform_OnBannerLoadFinished(bool success, const std::string& errorMessage) {
    if (success) {
        SDKLog::Info("Banner load finished.");
        // Must come before SetBannerVisibility, whose CanShowBannerAd() check would otherwise
        // reject the new banner. A failed load leaves the flag as it was.
        IsBannerAdsReady = true;
        SetBannerVisibility(IsInitialized() && !IsAllAdsBlocked && IsBannerAdsEnabled);
    } else {
        SDKLog::Warning("Banner load failed : ", errorMessage);
    }
    OnBannerLoadFinished.Raise(success, errorMessage);
}

void AdsManager::AdPlatform_OnInterstitialLoadFinished(bool success, const std::string& errorMessage) {
    SDKLog::Info("Interstitial load finished.");
    // The result is passed on without touching IsInterstitialAdsReady, which Update sets from the
    // platform's own answer.
    OnInterstitialLoadFinished.Raise(success, errorMessage);
}

void AdsManager::AdPlatform_OnInterstitialShowStarted() {
    SDKLog::Info("Interstitial show started.");
    engine::Time::SetTimeScale(0.f);
    OnInterstitialShowStarted.Raise();
}

void AdsManager::AdPlatform_OnInterstitialShowCompleted(bool success) {
    SDKLog::Info("Interstitial show completed with result ", BoolText(success), ".");
    engine::Time::SetTimeScale(1.f);
    isShowPending_ = false;
    // Recorded for failed shows as well, so a failure also restarts the cooldown.
    _interstitialLastShowCompletedTime = engine::Time::RealTime();
    if (success)
        SetTotalWatchedInterstitialCount(engine::math::SaturatingAdd(TotalWatchedInterstitialCount(), 1));
    // The pending flag is already cleared, so the callback may ask for another ad. It is moved
    // into a local first because such a request can overwrite the stored data while the callback
    // is still running.
    if (auto callback = std::move(_lastShowInterstitialData.completeCallback)) callback();
    OnInterstitialShowCompleted.Raise(success);
}

void AdsManager::AdPlatform_OnRewardedLoadFinished(bool success, const std::string& errorMessage) {
    SDKLog::Info("Rewarded load finished.");
    OnRewardedLoadFinished.Raise(success, errorMessage);
}

void AdsManager::AdPlatform_OnRewardedShowStarted() {
    SDKLog::Info("Rewarded show started.");
    engine::Time::SetTimeScale(0.f);
    OnRewardedShowStarted.Raise(_lastShowRewardedData.origin);
}

void AdsManager::AdPlatform_OnRewardedShowCompleted(bool success, bool rewardEarned) {
    SDKLog::Info("Rewarded show completed with result ", BoolText(success), " and reward earn status ",
                 BoolText(rewardEarned), ".");
    engine::Time::SetTimeScale(1.f);
    isShowPending_ = false;
    _rewardedLastShowCompletedTime = engine::Time::RealTime();
    // Counting follows `success` while the caller hears `rewardEarned`: a result of (true, false)
    // raises the count yet passes false to the callback. The saturating add keeps the count from
    // wrapping at the largest int.
    if (success) SetTotalWatchedRewardedCount(engine::math::SaturatingAdd(TotalWatchedRewardedCount(), 1));
    if (auto callback = std::move(_lastShowRewardedData.completeCallback)) callback(rewardEarned);
    const std::string origin = _lastShowRewardedData.origin;
    OnRewardedShowCompleted.Raise(success, rewardEarned, origin);
}

}  // namespace TavikGames::Marketing
