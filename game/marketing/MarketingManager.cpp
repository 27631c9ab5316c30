/*
 * Wires the marketing layer together and routes events between its parts. Initialize prepares the
 * configuration, then the log level, the game status and the managers, in that order because each
 * step uses earlier ones. Afterwards, game status changes drive level analytics, the rating popup,
 * level-end interstitials and tracking events, while ad results flow back from the ads manager to
 * analytics and tracking. A manager that is not set is logged at start and skipped from then on.
 */
#include "game/marketing/MarketingManager.h"

#include "engine/core/Log.h"
#include "game/core/ConfigAsset.h"
#include "game/marketing/AdsManager.h"
#include "game/marketing/AnalyticsManager.h"
#include "game/marketing/AppTrackingManager.h"
#include "game/marketing/NativeManager.h"
#include "game/marketing/SDKLog.h"

namespace TavikGames::Marketing {

MarketingManager::MarketingManager() = default;
MarketingManager::~MarketingManager() = default;

void MarketingManager::Awake() {
    Instance = this;
}

void MarketingManager::OnDestroy() {
    // Cleared only if it still points here, so destroying an older manager does not remove a newer
    // one.
    if (Instance == this) Instance = nullptr;
    // The configuration is owned by this object, and the shared pointer would dangle once it is
    // freed. A configuration installed by someone else is left in place.
    if (MarketingConfigs::Instance == runtimeConfigs_.get()) MarketingConfigs::Instance = nullptr;
}

void MarketingManager::Initialize() {
    if (!Instance) {
        engine::LogError("MarketingManager: no instance in the scene; the marketing layer stays off");
        return;
    }
    Instance->InitializeInstance();
}

// Null without an instance, and also before initialisation has created the status, so callers must
// check.
Marketing::GameStatus* MarketingManager::GameStatus() {
    return Instance ? Instance->_gameStatus.get() : nullptr;
}
AdsManager* MarketingManager::Ads() {
    return Instance ? Instance->adsManager.Get() : nullptr;
}
AnalyticsManager* MarketingManager::Analytics() {
    return Instance ? Instance->analyticsManager.Get() : nullptr;
}
AppTrackingManager* MarketingManager::AppTracking() {
    return Instance ? Instance->appTrackingManager.Get() : nullptr;
}
NativeManager* MarketingManager::Native() {
    return Instance ? Instance->nativeManager.Get() : nullptr;
}

void MarketingManager::InitializeInstance() {
    if (isInitialized_) {
        engine::LogWarning("MarketingManager: already initialised; the second call is ignored");
        return;
    }
    // A configuration that is already installed is used as it stands: it is neither loaded again
    // nor bound to remote values here.
    if (!MarketingConfigs::Instance) {
        runtimeConfigs_ =
            std::make_unique<MarketingConfigs>(ConfigAsset::Load<MarketingConfigs>(marketingConfigs));
        runtimeConfigs_->Initialize();
        runtimeConfigs_->ApplyRemoteConfig();
    }
    MarketingConfigs* configs = MarketingConfigs::Instance;
    // Needs the configuration, and comes before the first log line and before the game status,
    // whose constructor also logs.
    SDKLog::SetLogLevel(configs->MarketingManagerLogLevel, false);
    SDKLog::Info("MarketingManager initialize started.");

    // Created before the managers because each receives a plain pointer to it; this object keeps
    // the ownership.
    _gameStatus = std::make_unique<Marketing::GameStatus>();
    _gameStatus->OnTotalPlayTimeInMinutesChanged.Subscribe(
        this, &MarketingManager::GameStatus_OnTotalPlayTimeInMinutesChanged);
    _gameStatus->OnCurrentGameStateChanged.Subscribe(this,
                                                     &MarketingManager::GameStatus_OnCurrentGameStateChanged);

    if (analyticsManager) {
        analyticsManager->Initialize(_gameStatus.get(), configs);
    } else {
        engine::LogError("MarketingManager: no analytics manager is set; analytics events are dropped");
    }
    if (appTrackingManager) {
        appTrackingManager->Initialize(_gameStatus.get(), configs);
    } else {
        engine::LogError("MarketingManager: no app tracking manager is set");
    }
    if (adsManager) {
        adsManager->Initialize(_gameStatus.get(), configs);
        // Subscribed after Initialize, so an ad event raised during that call does not reach these
        // handlers.
        adsManager->OnInterstitialShowStarted.Subscribe(
            this, &MarketingManager::AdsManager_OnInterstitialShowStarted);
        adsManager->OnInterstitialShowCompleted.Subscribe(
            this, &MarketingManager::AdsManager_OnInterstitialShowCompleted);
        adsManager->OnRewardedShowStarted.Subscribe(this,
                                                    &MarketingManager::AdsManager_OnRewardedShowStarted);
        adsManager->OnRewardedShowCompleted.Subscribe(this,
                                                      &MarketingManager::AdsManager_OnRewardedShowCompleted);
    } else {
        engine::LogError("MarketingManager: no ads manager is set; advertisements are off");
    }
    if (nativeManager) {
        nativeManager->Initialize(_gameStatus.get(), configs);
    } else {
        engine::LogError("MarketingManager: no native manager is set; the review prompt is off");
    }

    // Set last. Update relies on it before using the game status without a null check, and a
    // second call is turned away by it.
    isInitialized_ = true;
    SDKLog::Info("MarketingManager initialized.");
}

void MarketingManager::Update() {
    if (isInitialized_) _gameStatus->OnUpdate();
}

// Decides where the end of a level is handled: on the finish states when false, on Unload when
// true. A missing ads manager counts as false, so level results are still reported at the finish.
bool MarketingManager::IsLevelEndAutoHandled() const {
    return adsManager && adsManager->IsInterstitialAutoHandled();
}

void MarketingManager::GameStatus_OnCurrentGameStateChanged(Marketing::GameStatus::GameState newGameState,
                                                            const Parameters* parameters) {
    using State = Marketing::GameStatus::GameState;
    // Index and ID are those stored by LevelPrepared, not the arguments given to the later level
    // calls.
    const int level = _gameStatus->CurrentReadableLevelIndex();
    const std::string& id = _gameStatus->CurrentLevelUniqueID();
    const Marketing::MarketingConfigs* configs = MarketingConfigs::Instance;
    switch (newGameState) {
        case State::Menu:
            // Both limits must be met. With limits of 5 and 2 and a launch starting at level 4,
            // level 4 fails the first; level 5 is the second of the session and passes both. The
            // request is repeated on each later Menu state that qualifies, so limiting how often
            // the popup appears is left to the native manager.
            if (nativeManager && configs && level >= configs->RateUsPopupRequiredLifetimeLevel &&
                _gameStatus->CurrentReadableLevelIndexForSession() >=
                    configs->RateUsPopupRequiredSessionLevel)
                nativeManager->TryShowRateUsPopup();
            break;
        case State::Gameplay:
            if (analyticsManager) analyticsManager->LevelStarted(level, id, parameters);
            break;
        case State::FinishSuccess:
            // Skipped under automatic handling, since Unload reports the completion then and the
            // level would be counted twice.
            if (analyticsManager && !IsLevelEndAutoHandled())
                analyticsManager->LevelCompleted(level, id, parameters);
            break;
        case State::FinishFail:
            if (analyticsManager && !IsLevelEndAutoHandled())
                analyticsManager->LevelFailed(level, id, parameters);
            break;
        case State::Unload:
            // Without automatic handling the result has already been sent, and unloading is the
            // moment to try the level-end interstitial instead.
            if (IsLevelEndAutoHandled()) {
                if (analyticsManager) analyticsManager->LevelCompleted(level, id, parameters);
            } else if (adsManager) {
                adsManager->TryShowLevelFinishInterstitial();
            }
            if (appTrackingManager) appTrackingManager->SendLevelCompleteEvent(level);
            break;
        case State::None:
            break;
    }
}

void MarketingManager::GameStatus_OnTotalPlayTimeInMinutesChanged(int minutes) {
    // Receives whole minutes of total play time across launches, not of this session.
    if (appTrackingManager) appTrackingManager->SendTimeSpentEvent(minutes);
}

void MarketingManager::AdsManager_OnInterstitialShowStarted() {
    if (analyticsManager) analyticsManager->InterstitialStarted();
}

void MarketingManager::AdsManager_OnInterstitialShowCompleted(bool success) {
    // A failed show goes to analytics alone and does not send a watched event to tracking.
    if (!success) {
        if (analyticsManager) analyticsManager->InterstitialFailed();
        return;
    }
    if (analyticsManager) analyticsManager->InterstitialCompleted();
    // The ads manager needs no null check here because this handler is called by its own event.
    // The value sent is the running total, not an increment.
    if (appTrackingManager)
        appTrackingManager->SendInterstitialWatchedEvent(adsManager->TotalWatchedInterstitialCount());
}

void MarketingManager::AdsManager_OnRewardedShowStarted(const std::string& origin) {
    if (analyticsManager) analyticsManager->RewardedStarted(origin);
}

// The unnamed second flag is ignored: success alone decides between the completed and the failed
// report. The origin is passed through so that analytics can tell the requests apart.
void MarketingManager::AdsManager_OnRewardedShowCompleted(bool success, bool, const std::string& origin) {
    if (!success) {
        if (analyticsManager) analyticsManager->RewardedFailed(origin);
        return;
    }
    if (analyticsManager) analyticsManager->RewardedCompleted(origin);
    if (appTrackingManager)
        appTrackingManager->SendRewardedWatchedEvent(adsManager->TotalWatchedRewardedCount());
}

}  // namespace TavikGames::Marketing
