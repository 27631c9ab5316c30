#pragma once
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/TemplateRef.h"
#include "game/core/GameplayStage.h"
#include "game/core/IRunYearProgress.h"
#include "game/economy/UpgradeVisualEffector.h"
#include "game/economy/UpgradesController.h"
#include "game/ending/HighScoreTracker.h"
#include "game/flow/LevelManager.h"
#include "game/offers/IPopupOfferGameplay.h"
#include "game/offers/PopupOfferController.h"
#include "game/player/GunDataCollectionManager.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnvironmentManager.h"

class GunDataCollection;
class GunDataCollectionManager;
class MainPlayerController;
class MiniGameBase;
class MiniGameItemBase;
class PlayerWallet;
class RoadBase;
class RunnerLevel;
struct TransactionData;

// Runs one level from preparation to its end: builds the level and the player, follows the run's
// stage from road to road, keeps the year progress, the math-gate limit and the money earned in the
// level, and reports the end of the run to the game manager.
class GameplayController final : public engine::Component,
                                 public IRunYearProgress,
                                 public IPopupOfferGameplay {
public:
    engine::Handle<LevelManager> levelManager;
    engine::Handle<EnvironmentManager> environmentManager;
    engine::Handle<CameraController> cameraController;
    engine::Handle<PopupOfferController> popupOffersController;
    engine::Handle<HighScoreTracker> highScoreTracker;
    engine::Handle<UpgradesController> upgradesController;
    engine::Handle<GunDataCollectionManager> gunDataCollectionManager;
    engine::Handle<UpgradeVisualEffector> upgradeVisualEffector;
    engine::TemplateRef mainPlayerControllerTemplate{"player/MainPlayer"};
    // Empty until the gun collections are initialised.
    GunDataCollection* mainGunCollection = nullptr;

    template <class V>
    void Reflect(V& v) {
        v("levelManager", levelManager);
        v("environmentManager", environmentManager);
        v("cameraController", cameraController);
        v("popupOffersController", popupOffersController);
        v("highScoreTracker", highScoreTracker);
        v("upgradesController", upgradesController);
        v("gunDataCollectionManager", gunDataCollectionManager);
        v("upgradeVisualEffector", upgradeVisualEffector);
        v("mainPlayerControllerTemplate", mainPlayerControllerTemplate);
    }

    bool IsInitialized() const { return isInitialized_; }
    // From the start of a run until it is reported finished or its level is unloaded.
    bool IsActive() const { return isActive_; }
    GameplayStage CurrentStage() const { return currentStage_; }
    ::MainPlayerController* MainPlayerController() const { return mainPlayerController_.Get(); }
    int CollectedYearsInLevel() const { return collectedYearsInLevel_; }
    int YearUpgradeIndexInLevel() const { return yearUpgradeIndexInLevel_; }
    float EarnedSoftCurrencyInLevel() const { return earnedSoftCurrencyInLevel_; }
    // Pre-ending rows broken through by the end of the run; 0 before it ends or without the road.
    int PreEndingDepthInLevel() const { return preEndingDepthInLevel_; }

    // Persisted; read and written on every access.
    int FullyFinishedLevelCount() const;
    void SetFullyFinishedLevelCount(int value);
    int MathGateLimitIndex() const;
    void SetMathGateLimitIndex(int value);
    bool MinigameTutorial() const;
    void SetMinigameTutorial(bool value);
    int YearUpgradeIndex() const;
    void SetYearUpgradeIndex(int value);
    int CollectedYears() const;
    void SetCollectedYears(int value);

    // Once, after loading; the main wallet is the one whose income counts for the level.
    void Initialize(PlayerWallet& mainWallet);
    // `postLevelCreate` runs right after the level object exists (the game manager reports it there).
    void PrepareGameplay(int linearLevelIndex, const std::function<void()>& postLevelCreate);
    void StartGameplay();
    void UnloadGameplay();
    void FinishGameplay(bool success);

    ::MainPlayerController* CreateMainPlayerController(RunnerLevel& runnerLevel, float startDistance);
    void ChangeGameplayStage(GameplayStage newStage, bool instant, bool fromPrepare);
    void ApplyStageChangesForCamera(GameplayStage newStage, bool instant, bool fromPrepare);

    // Stored year points (year upgrades, preparation): at most one evolution per call, excess dropped.
    void IncreaseCollectedYears(int value, bool inRunner);
    void IncreaseCollectedYearsInLevel(int value) override;
    void SpreadedObjectsToYearPanel(engine::Transform& lineToSpread) override {
        OnSpreadedDicesToYearPanel.Raise(lineToSpread);
    }
    void IncreaseMathGateLimitIndex() override;
    GunDataCollectionManager* GunCollectionManager() const override { return gunDataCollectionManager.Get(); }
    void SetMinigameTutorialPassed() { SetMinigameTutorial(true); }

    // Income sets the wallet's multiplier, years grant points; the gun's stats listen to their items.
    void UpgradesController_OnItemUpgraded(UpgradeItemBase& upgradeItem, int readableLevelIndex);
    // The main gun's new level goes to the player, who swaps its gun model.
    void GunCollectionManager_OnGunCollectionUpgraded(GunDataCollection* gunCollection, int upgradeLevelIndex,
                                                      bool inRunner);
    void MainWallet_OnCurrencyChanged(PlayerWallet& wallet, const TransactionData& transactionData);
    void MainPlayerController_OnDeath();
    void MainPlayerController_OnLevelFinished();
    void MainPlayerControllerRunnerFollower_OnActiveRoadChanged(RoadBase* previousRoad, RoadBase* activeRoad);
    void MainPlayerControllerRunnerFollower_OnMoving();
    void MiniGameItemManager_OnItemCollected(MiniGameItemBase& miniGameItem);

    engine::Event<GameplayStage> OnGameplayStageChanged;
    engine::Event<bool> OnGameplayFinished;
    // (points needed for the next evolution, points toward it, main gun collection, from in-level points)
    engine::Event<float, float, GunDataCollection*, bool> OnYearUpdated;
    engine::Event<engine::Transform&> OnSpreadedDicesToYearPanel;

protected:
    void OnDestroy() override;

private:
    RunnerLevel* CurrentLevel() const;
    // Threshold of year points for an evolution index.
    float YearThreshold(int evolutionIndex) const;
    // Pre-ending rows behind the player; none without a pre-ending road.
    std::optional<int> PlayerPreEndingDepth() const;
    // What entering a mini-game's road does to the mini-game and the player.
    void EnterMiniGameRoad(MiniGameBase& miniGame);

    engine::Handle<::MainPlayerController> mainPlayerController_;
    PlayerWallet* mainWallet_ = nullptr;
    bool isInitialized_ = false;
    bool isActive_ = false;
    bool upgradeYearIndexInLevel = false;
    GameplayStage currentStage_ = GameplayStage::None;
    int collectedYearsInLevel_ = 0;
    int yearUpgradeIndexInLevel_ = 0;
    float earnedSoftCurrencyInLevel_ = 0.f;
    int preEndingDepthInLevel_ = 0;
};
