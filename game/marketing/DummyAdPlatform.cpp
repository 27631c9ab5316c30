/*
 * Plays the part of an ad network using timers and two panels. Prepare hands over the panels and
 * subscribes to them; from then on a show request opens a panel, and the panel's shown and closed
 * events are passed on as the base class's show-started and show-finished reports. Banner loading
 * is polled in OnUpdate, while rewarded loading is only a time comparison made when
 * IsRewardedReady is asked.
 */
#include "game/marketing/DummyAdPlatform.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/marketing/MarketingConfigs.h"

namespace TavikGames::Marketing {

void DummyAdPlatform::Prepare(Marketing::InterstitialDummyPanel* interstitialDummyPanel,
                              Marketing::RewardedDummyPanel* rewardedDummyPanel) {
    InterstitialDummyPanel = interstitialDummyPanel;
    RewardedDummyPanel = rewardedDummyPanel;
    if (interstitialDummyPanel) {
        interstitialDummyPanel->Initialize();
        // The subscriptions are kept in members because the handlers capture this and must not
        // outlive the platform.
        interstitialShown_ =
            interstitialDummyPanel->OnShown.Subscribe([this] { InterstitialDummyPanel_OnShown(); });
        interstitialClosed_ =
            interstitialDummyPanel->OnClosed.Subscribe([this] { InterstitialDummyPanel_OnClosed(); });
    } else {
        engine::LogError("DummyAdPlatform: no interstitial panel is set; interstitials fail at once");
    }
    if (rewardedDummyPanel) {
        rewardedDummyPanel->Initialize();
        rewardedShown_ = rewardedDummyPanel->OnShown.Subscribe([this] { RewardedDummyPanel_OnShown(); });
        rewardedClosed_ = rewardedDummyPanel->OnClosed.Subscribe(
            [this](bool rewardEarned) { RewardedDummyPanel_OnClosed(rewardEarned); });
    } else {
        engine::LogError("DummyAdPlatform: no rewarded panel is set; rewarded ads are never ready");
    }
}

void DummyAdPlatform::OnInitialize() {
    // The first rewarded ad loads from this moment, as if one had just been shown.
    _rewardedDummyLastShowStartTime = engine::Time::GameTime();
    _bannerDummyLoadCompleteEventSent = false;
    InitializeCompleted();
}

void DummyAdPlatform::LoadBanner() {
    // A repeated request before the load completes restarts the wait.
    _bannerDummyLastLoadRequestTime = engine::Time::GameTime();
}

void DummyAdPlatform::OnUpdate() {
    // A banner that was never asked for never loads.
    if (_bannerDummyLoadCompleteEventSent || _bannerDummyLastLoadRequestTime < 0.0) return;
    // Without a configuration the duration is 0, so a requested banner loads on the next update.
    const float loadDuration = MarketingConfigs ? MarketingConfigs->BannerDummyFakeLoadDuration : 0.f;
    if (engine::Time::GameTime() - _bannerDummyLastLoadRequestTime < loadDuration) return;
    // Raised before the report so that the result is given once per initialisation; later
    // LoadBanner calls do not lower it.
    _bannerDummyLoadCompleteEventSent = true;
    BannerLoadFinished(true, "");
}

void DummyAdPlatform::ShowInterstitial(InterstitialAdSource) {
    if (!InterstitialDummyPanel) {
        // A failed request reports its finish without a start, so callers cannot count on the two
        // coming in pairs.
        InterstitialShowFinished(false);
        return;
    }
    InterstitialDummyPanel->ShowPanel();
}

// With a load duration of 4 and the last show at game time 20, the next ad is ready from 24 on.
bool DummyAdPlatform::IsRewardedReady() const {
    if (!RewardedDummyPanel) return false;
    const float loadDuration = MarketingConfigs ? MarketingConfigs->RewardedDummyFakeLoadDuration : 0.f;
    return engine::Time::GameTime() - _rewardedDummyLastShowStartTime >= loadDuration;
}

void DummyAdPlatform::ShowRewarded(RewardedAdCategory, RewardedAdSource, std::string_view) {
    if (!RewardedDummyPanel) {
        RewardedShowFinished(false, false);
        return;
    }
    RewardedDummyPanel->ShowPanel();
}

void DummyAdPlatform::InterstitialDummyPanel_OnShown() {
    InterstitialShowStarted();
}

void DummyAdPlatform::InterstitialDummyPanel_OnClosed() {
    InterstitialShowFinished(true);
}

void DummyAdPlatform::RewardedDummyPanel_OnShown() {
    // The next load is timed from the start of the show, but game time stands still behind the
    // panel, so the wait really passes after it closes.
    _rewardedDummyLastShowStartTime = engine::Time::GameTime();
    RewardedShowStarted();
}

void DummyAdPlatform::RewardedDummyPanel_OnClosed(bool rewardEarned) {
    RewardedShowFinished(true, rewardEarned);
}

}  // namespace TavikGames::Marketing
