#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/marketing/GameStatus.h"
#include "game/marketing/MarketingConfigs.h"

namespace TavikGames::Marketing {

class AdsManager;
class AnalyticsManager;
class AppTrackingManager;
class NativeManager;

// Root of the marketing layer: owns the marketing configuration and the game status, initialises
// the sub-managers in a fixed order and turns the game status into their actions. Game code
// reaches the layer only through the static accessors.
class MarketingManager final : public engine::Component {
public:
    static inline MarketingManager* Instance = nullptr;

    engine::Handle<AdsManager> adsManager;
    engine::Handle<AnalyticsManager> analyticsManager;
    engine::Handle<AppTrackingManager> appTrackingManager;
    engine::Handle<NativeManager> nativeManager;
    // The configuration asset file; a runtime copy becomes MarketingConfigs::Instance.
    std::string marketingConfigs{MarketingConfigs::DefaultAssetPath};

    template <class V>
    void Reflect(V& v) {
        v("adsManager", adsManager);
        v("analyticsManager", analyticsManager);
        v("appTrackingManager", appTrackingManager);
        v("nativeManager", nativeManager);
        v("marketingConfigs", marketingConfigs);
    }

    MarketingManager();
    ~MarketingManager() override;

    bool IsInitialized() const { return isInitialized_; }

    // Runs the initialisation on Instance; once, after loading.
    static void Initialize();

    // Null while there is no instance (or, for the status, before initialisation).
    static Marketing::GameStatus* GameStatus();
    static AdsManager* Ads();
    static AnalyticsManager* Analytics();
    static AppTrackingManager* AppTracking();
    static NativeManager* Native();

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitializeInstance();
    void GameStatus_OnTotalPlayTimeInMinutesChanged(int minutes);
    void GameStatus_OnCurrentGameStateChanged(Marketing::GameStatus::GameState newGameState,
                                              const Parameters* parameters);
    void AdsManager_OnInterstitialShowStarted();
    void AdsManager_OnInterstitialShowCompleted(bool success);
    void AdsManager_OnRewardedShowStarted(const std::string& origin);
    void AdsManager_OnRewardedShowCompleted(bool success, bool rewardEarned, const std::string& origin);
    bool IsLevelEndAutoHandled() const;

    bool isInitialized_ = false;
    std::unique_ptr<Marketing::MarketingConfigs> runtimeConfigs_;
    std::unique_ptr<Marketing::GameStatus> _gameStatus;
};

}  // namespace TavikGames::Marketing
