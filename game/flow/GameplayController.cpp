/*
 * Builds a level with its player, follows the run through its stages and reports how it ended.
 * Initialize connects the shared services to the main wallet once; each level then goes through
 * PrepareGameplay, StartGameplay and UnloadGameplay in that order. The road the player enters
 * selects the stage, which sets the player's mode and the camera view. Collected years exist in
 * two forms: stored progress, which outlasts the session, and in-level counters, which each
 * preparation clears. Handles to other services are checked at use, so a missing one costs its own
 * feature and the rest goes on.
 */
#include "game/flow/GameplayController.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/time/TimerScheduler.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/YearUpgradeItem.h"
#include "game/ending/HighScoreTracker.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/LevelManager.h"
#include "game/minigame/DiceThrowMiniGame.h"
#include "game/minigame/MiniGameItemManager.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnvironmentManager.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/runner/RoadBase.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerLevel.h"
#include "game/support/GenericUtilities.h"
#include "game/track/MathGateManager.h"

namespace {
// The stopped run is reported after this much real time, so the stop is seen even while paused.
constexpr float StoppedRunReportDelay = 1.f;
}  // namespace

// The numeric accessors here go to the preference store at each call, so there is no cached copy
// to keep in step; a key that was never written reads as 0.
int GameplayController::FullyFinishedLevelCount() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::FullyCompletedLevelCount, 0);
}
void GameplayController::SetFullyFinishedLevelCount(int value) {
    engine::Prefs::SetInt(PlayerPrefKeys::FullyCompletedLevelCount, value);
}
int GameplayController::MathGateLimitIndex() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::MathGateLimitIndex, 0);
}
void GameplayController::SetMathGateLimitIndex(int value) {
    engine::Prefs::SetInt(PlayerPrefKeys::MathGateLimitIndex, value);
}
bool GameplayController::MinigameTutorial() const {
    return GenericUtilities::GetBool(PlayerPrefKeys::MinigameTutorial);
}
void GameplayController::SetMinigameTutorial(bool value) {
    GenericUtilities::SetBool(PlayerPrefKeys::MinigameTutorial, value);
}
int GameplayController::YearUpgradeIndex() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::YearUpgradeIndex, 0);
}
void GameplayController::SetYearUpgradeIndex(int value) {
    engine::Prefs::SetInt(PlayerPrefKeys::YearUpgradeIndex, value);
    engine::LogDebug(value, " YearUpgradeIndex");
}
int GameplayController::CollectedYears() const {
    return engine::Prefs::GetInt(PlayerPrefKeys::CollectedYears, 0);
}
void GameplayController::SetCollectedYears(int value) {
    engine::Prefs::SetInt(PlayerPrefKeys::CollectedYears, value);
}

void GameplayController::Initialize(PlayerWallet& mainWallet) {
    // A repeated call returns before anything is subscribed, so no handler is registered twice.
    if (isInitialized_) return;
    mainWallet_ = &mainWallet;
    if (UpgradesController* upgrades = upgradesController.Get()) {
        upgrades->Initialize(mainWallet);
        upgrades->OnItemUpgraded.Subscribe(this, &GameplayController::UpgradesController_OnItemUpgraded);
        // The income level already owned is applied here, because the upgrade event only covers
        // purchases made from now on.
        if (const auto* income = upgrades->GetUpgradeItem<IncomeUpgradeItem>())
            mainWallet.SetIncomeMultiplier(income->Effect());
        if (UpgradeVisualEffector* effects = upgradeVisualEffector.Get()) effects->Initialize(*upgrades);
    } else {
        engine::LogError("GameplayController: no upgrades controller; nothing can be bought");
    }
    if (LevelManager* levels = levelManager.Get())
        levels->Initialize();
    else
        engine::LogError("GameplayController: no level manager; no level can be built");
    if (EnvironmentManager* environment = environmentManager.Get()) environment->Initialize();
    if (CameraController* camera = cameraController.Get()) camera->Initialize();
    if (GunDataCollectionManager* guns = gunDataCollectionManager.Get()) {
        guns->Initialize();
        // Kept for the year logic, which evolves this collection. The pointer is tested at each
        // use because it is not set here when the collections are missing.
        mainGunCollection = guns->GetGunCollection(GunType::Main);
        guns->OnGunCollectionUpgraded.Subscribe(
            this, &GameplayController::GunCollectionManager_OnGunCollectionUpgraded);
    } else {
        engine::LogError("GameplayController: no gun collections; the gun keeps its first model");
    }
    if (PopupOfferController* offers = popupOffersController.Get())
        offers->Initialize(*this);
    else
        engine::LogError("GameplayController: no popup offer controller; no offer is ever shown");
    if (HighScoreTracker* tracker = highScoreTracker.Get()) tracker->Initialize();
    // The wallet may outlive this controller: the handler ends with it.
    mainWallet.OnCurrencyChanged.Subscribe(this, &GameplayController::MainWallet_OnCurrencyChanged);
    // Set last, once all services have been given their chance to initialise.
    isInitialized_ = true;
}

void GameplayController::OnDestroy() {
    OnYearUpdated.Clear();
}

RunnerLevel* GameplayController::CurrentLevel() const {
    const LevelManager* levels = levelManager.Get();
    return levels ? levels->CurrentRunnerLevelInstance() : nullptr;
}

float GameplayController::YearThreshold(int evolutionIndex) const {
    // Without thresholds the gun must not evolve at every call.
    if (!GameConfigs::Instance || GameConfigs::Instance->YearValuesToEvolve.empty()) {
        engine::LogError("GameplayController: no year thresholds configured; the gun cannot evolve");
        // Infinity makes each test of threshold <= progress false, so no evolution is triggered.
        return INFINITY;
    }
    return GenericUtilities::GetContinousData(GameConfigs::Instance->YearValuesToEvolve, evolutionIndex);
}

void GameplayController::PrepareGameplay(int linearLevelIndex, const std::function<void()>& postLevelCreate) {
    // The per-level counters are cleared before the first event below, so listeners never see
    // values of the previous run.
    earnedSoftCurrencyInLevel_ = 0.f;
    preEndingDepthInLevel_ = 0;
    collectedYearsInLevel_ = 0;
    yearUpgradeIndexInLevel_ = 0;
    if (mainGunCollection) mainGunCollection->Prepare();
    // The last argument tells listeners which progress they get: false for the stored years, true
    // for the years of the running level.
    OnYearUpdated.Raise(YearThreshold(YearUpgradeIndex()), static_cast<float>(CollectedYears()),
                        mainGunCollection, false);

    LevelManager* levels = levelManager.Get();
    if (levels) levels->CreateLevel(linearLevelIndex);
    // Called whether or not the level was built, and before the player exists.
    if (postLevelCreate) postLevelCreate();
    // Looked up only after CreateLevel, since that call decides which level is current.
    RunnerLevel* level = CurrentLevel();
    if (!level) {
        engine::LogError("GameplayController: level ", linearLevelIndex,
                         " was not built; there is nothing to play");
        return;
    }

    // The item manager comes with the level, so the subscription has to be made again for each
    // one.
    if (MiniGameItemManager* items = level->GetManager<MiniGameItemManager>())
        items->OnMiniGameItemCollected.Subscribe(this,
                                                 &GameplayController::MiniGameItemManager_OnItemCollected);

    const float startDistance = GameConfigs::Instance ? GameConfigs::Instance->MainPlayerStartDistance : 0.f;
    ::MainPlayerController* player = CreateMainPlayerController(*level, startDistance);

    RoadManager* roads = level->roadManager.Get();
    // Without a player an empty list is passed instead of skipping the call, so the effects are
    // told that there is no target.
    if (UpgradeVisualEffector* effects = upgradeVisualEffector.Get())
        effects->AssignTargets(player ? std::vector<engine::Handle<engine::Transform>>{&player->transform()}
                                      : std::vector<engine::Handle<engine::Transform>>{});
    if (EnvironmentManager* environment = environmentManager.Get(); environment && roads)
        environment->GenerateEnvironmentAssets(*roads);
    if (CameraController* camera = cameraController.Get(); camera && player) {
        camera->TargetTransform = &player->transform();
        RunnerFollowerBase* follower = player->runnerFollower.Get();
        camera->PivotTransform = follower ? follower->RoadPivotTransform() : nullptr;
    }
    if (PopupOfferController* offers = popupOffersController.Get(); offers && levels)
        offers->LevelPrepared(levels->ReadableLinearLevelIndexForSession(),
                              levels->ReadableLinearLevelIndex());

    if (HighScoreTracker* tracker = highScoreTracker.Get()) tracker->TryCreateHighScoreSign(level);
    // Adds nothing, but runs the threshold test: stored years that already reach the current
    // threshold evolve the gun now. It comes after the player is created, so a resulting gun
    // upgrade can reach the player, and it sends listeners a fresh update.
    IncreaseCollectedYears(0, false);
    // Comes last so that a stage chosen by a road change during player creation is put back to
    // None until StartGameplay.
    ChangeGameplayStage(GameplayStage::None, true, false);
}

::MainPlayerController* GameplayController::CreateMainPlayerController(RunnerLevel& runnerLevel,
                                                                       float startDistance) {
    engine::GameObject* instance =
        engine::TemplateLibrary::Default().Instantiate(mainPlayerControllerTemplate, scene(), &transform());
    ::MainPlayerController* player = instance ? instance->GetComponent<::MainPlayerController>() : nullptr;
    if (!player) {
        engine::LogError("GameplayController: the player template \"", mainPlayerControllerTemplate.name,
                         "\" did not give a MainPlayerController");
        // A half-usable instance is removed and the handle emptied, so the rest of the controller
        // sees no player at all.
        if (instance) scene().DestroyImmediate(instance);
        mainPlayerController_.Reset();
        return nullptr;
    }
    mainPlayerController_ = player;
    // Handed over before Initialize, so the player can already use it there.
    player->upgradesController = upgradesController;
    player->Initialize(&runnerLevel);
    player->OnDeath.Subscribe(this, &GameplayController::MainPlayerController_OnDeath);
    player->OnLevelFinished.Subscribe(this, &GameplayController::MainPlayerController_OnLevelFinished);
    if (RunnerFollowerBase* follower = player->runnerFollower.Get()) {
        follower->OnActiveRoadChanged.Subscribe(
            this, &GameplayController::MainPlayerControllerRunnerFollower_OnActiveRoadChanged);
        follower->OnMoving.Subscribe(this, &GameplayController::MainPlayerControllerRunnerFollower_OnMoving);
        // The move to the start comes after the subscriptions, so road or movement events it
        // raises are received by the handlers above.
        follower->TeleportToPosition(startDistance, 0.f);
    }
    return player;
}

void GameplayController::StartGameplay() {
    // Set before the player is activated, so money gained from the first moment on counts as
    // earned in this level.
    isActive_ = true;
    if (::MainPlayerController* player = mainPlayerController_.Get()) player->SetActiveState(true);
    ChangeGameplayStage(GameplayStage::Runner, false, false);
}

void GameplayController::UnloadGameplay() {
    // A run whose level goes before its end was reported is over all the same.
    isActive_ = false;
    if (LevelManager* levels = levelManager.Get()) levels->UnloadLevel();
    if (EnvironmentManager* environment = environmentManager.Get()) environment->DestroyEnvironmentAssets();
    // The stage returns to None while the player still exists, so the player's mode and the camera
    // are reset before it is destroyed.
    ChangeGameplayStage(GameplayStage::None, true, false);
    if (::MainPlayerController* player = mainPlayerController_.Get()) scene().Destroy(&player->gameObject());
    // Emptied at once, so no later call reaches a player that is on its way out.
    mainPlayerController_.Reset();
}

void GameplayController::FinishGameplay(bool success) {
    // Cleared before the event, so money granted by its listeners is not counted as earned during
    // the run.
    isActive_ = false;
    OnGameplayFinished.Raise(success);
}

void GameplayController::ChangeGameplayStage(GameplayStage newStage, bool instant, bool fromPrepare) {
    // Repeated stages do nothing. An unload already returns to None, so the None at the end of the
    // next preparation has no effect unless the stage changed in between.
    if (newStage == currentStage_) return;
    // Stored before anyone is told; then the player, the camera and the listeners follow in that
    // order.
    currentStage_ = newStage;
    if (::MainPlayerController* player = mainPlayerController_.Get()) player->ChangeStageMode(newStage);
    ApplyStageChangesForCamera(newStage, instant, fromPrepare);
    OnGameplayStageChanged.Raise(newStage);
}

void GameplayController::ApplyStageChangesForCamera(GameplayStage newStage, bool instant, bool fromPrepare) {
    CameraController* camera = cameraController.Get();
    if (!camera) return;
    switch (newStage) {
        case GameplayStage::PreEnding: {
            camera->ApplyView(CameraController::ViewMode::PreEnding);
            camera->SetNearFarClipPlaneDistance(
                std::nullopt, GameConfigs::Current().CameraPreEndingModeFarClipDistance, true);
            break;
        }
        case GameplayStage::MiniGame:
            camera->ApplyView(CameraController::ViewMode::MiniGame);
            camera->SetNearFarClipPlaneDistance(std::nullopt, std::nullopt, true);
            break;
        default:
            // With fromPrepare the camera stays as it is, although the stage has changed and its
            // listeners are still told.
            if (fromPrepare) return;
            camera->ApplyView(CameraController::ViewMode::Runner);
            camera->SetNearFarClipPlaneDistance(std::nullopt, std::nullopt, true);
            // Only this view, shared by None and Runner, honours instant; the other two ignore it.
            if (instant) camera->ForceUpdateInstantly();
            break;
    }
}

void GameplayController::MainPlayerControllerRunnerFollower_OnActiveRoadChanged(RoadBase*,
                                                                                RoadBase* activeRoad) {
    // Without a new road the stage stays as it was.
    if (!activeRoad) return;
    GameplayStage stage = GameplayStage::Runner;
    // Tested before the road's type, so a road that carries a mini-game counts as a mini-game
    // whatever kind of road it is.
    if (MiniGameBase* miniGame = activeRoad->GetComponent<MiniGameBase>()) {
        EnterMiniGameRoad(*miniGame);
        stage = GameplayStage::MiniGame;
    } else if (dynamic_cast<PreEndingSplineRoad*>(activeRoad)) {
        stage = GameplayStage::PreEnding;
    }
    ChangeGameplayStage(stage, false, false);
}

void GameplayController::EnterMiniGameRoad(MiniGameBase& miniGame) {
    miniGame.HideEntryGate();
    auto* diceGame = dynamic_cast<DiceThrowMiniGame*>(&miniGame);
    ::MainPlayerController* player = mainPlayerController_.Get();
    // Only the dice game takes over the player and moves it to a waiting spot; for other
    // mini-games hiding the gate is all that happens here.
    if (!diceGame || !player) return;
    diceGame->OnMinigameActive(*player);
    if (RunnerFollowerBase* follower = player->runnerFollower.Get())
        follower->TeleportToPosition(diceGame->PlayerWaitDistance(), 0.f);
}

void GameplayController::MainPlayerControllerRunnerFollower_OnMoving() {
    // The level and its item manager are looked up at each move and not stored, so a change of
    // level leaves no stale pointer here.
    RunnerLevel* level = CurrentLevel();
    MiniGameItemManager* items = level ? level->GetManager<MiniGameItemManager>() : nullptr;
    const ::MainPlayerController* player = MainPlayerController();
    const RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    if (items && follower) items->MainPlayerDistanceUpdated(follower->ActiveRoadDistance());
}

// The item goes to the mini-game of the distance it was collected at: a die's collect animation
// may end after the player has already entered the mini-game's road.
void GameplayController::MiniGameItemManager_OnItemCollected(MiniGameItemBase& miniGameItem) {
    RunnerLevel* level = CurrentLevel();
    MiniGameBase* miniGame =
        level ? level->GetMiniGameFromDistance(miniGameItem.CollectedRoadDistance()) : nullptr;
    ItemConsumeStation* station = miniGame ? miniGame->itemConsumeStation.Get() : nullptr;
    // An item collected where there is no mini-game or no station is not passed on.
    if (station) station->PushMiniGameItemToConveyorBelt(miniGameItem);
}

void GameplayController::MainPlayerController_OnDeath() {
    // Empty only without a pre-ending road, without a follower, or when the road is not chained. A
    // player stopped before the first row gets 0, and that is offered to the tracker too.
    if (const std::optional<int> depth = PlayerPreEndingDepth()) {
        preEndingDepthInLevel_ = *depth;
        if (HighScoreTracker* tracker = highScoreTracker.Get()) tracker->TryUpdateHighScore(*depth);
    }
    // Bound to the level: a retry or unload within the second drops the report with the level.
    engine::Object* owner = CurrentLevel();
    // isActive_ stays true until the report, so money arriving during the delay still counts.
    // Without a level the controller itself becomes the owner of the timer.
    scene().System<engine::TimerScheduler>().Schedule(
        StoppedRunReportDelay, [this] { FinishGameplay(false); }, owner ? owner : this, true);
}

std::optional<int> GameplayController::PlayerPreEndingDepth() const {
    RunnerLevel* level = CurrentLevel();
    const RoadManager* roads = level ? level->roadManager.Get() : nullptr;
    const PreEndingSplineRoad* road = roads ? roads->PreEndingRoad() : nullptr;
    const ::MainPlayerController* player = MainPlayerController();
    const RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    int depthIndex = 0;
    if (!road || !follower ||
        !road->TryGetDepthIndexForRoadDistance(follower->ActiveRoadDistance(), depthIndex))
        return std::nullopt;
    return depthIndex;
}

void GameplayController::MainPlayerController_OnLevelFinished() {
    // Read before the ending starts, while the player's distance is still the one at which the run
    // finished. An unknown depth becomes 0.
    preEndingDepthInLevel_ = PlayerPreEndingDepth().value_or(0);
    // Recorded before the ending starts: without an ending area its callback reports at once.
    if (HighScoreTracker* tracker = highScoreTracker.Get()) tracker->ClearHighScore();
    // The pre-ending road reads the same key for its row count. The road of this level was sized
    // when it was initialised, so a higher count shows from the next level on. At the integer
    // limit the count stays there.
    SetFullyFinishedLevelCount(engine::math::SaturatingAdd(FullyFinishedLevelCount(), 1));
    // The level calls back when its ending has played; without a level success is reported at
    // once.
    if (RunnerLevel* level = CurrentLevel())
        level->PlayEndingSequence([this] { FinishGameplay(true); });
    else
        FinishGameplay(true);
}

void GameplayController::IncreaseCollectedYears(int value, bool inRunner) {
    // With a threshold of 10, 8 stored years and a value of 5 the sum is 13: the gun evolves one
    // step and the stored count restarts at 0, not 3. One call evolves at most one step, however
    // large the value is.
    SetCollectedYears(engine::math::SaturatingAdd(CollectedYears(), value));
    if (YearThreshold(YearUpgradeIndex()) <= static_cast<float>(CollectedYears())) {
        SetCollectedYears(0);
        // The index moves before the gun evolves and before the event below, so listeners get the
        // next threshold together with the emptied count.
        SetYearUpgradeIndex(engine::math::SaturatingAdd(YearUpgradeIndex(), 1));
        if (mainGunCollection) mainGunCollection->UpgradeCollectionLevel(inRunner, false);
    }
    OnYearUpdated.Raise(YearThreshold(YearUpgradeIndex()), static_cast<float>(CollectedYears()),
                        mainGunCollection, false);
}

void GameplayController::IncreaseCollectedYearsInLevel(int value) {
    // Nothing is written to the preferences here. Before the first evolution the stored years
    // count as a head start: 6 stored and 3 collected give a progress of 9, so a threshold of 10
    // needs one more. Once upgradeYearIndexInLevel is set, only the years collected in the level
    // count.
    collectedYearsInLevel_ += value;
    int progress = upgradeYearIndexInLevel
                       ? collectedYearsInLevel_
                       : engine::math::SaturatingAdd(CollectedYears(), collectedYearsInLevel_);
    if (YearThreshold(YearUpgradeIndex()) <= static_cast<float>(progress)) {
        collectedYearsInLevel_ = 0;
        ++yearUpgradeIndexInLevel_;
        // The flags differ from the stored path, which passes its own inRunner and false; here
        // both are true because the evolution belongs to the running level.
        if (mainGunCollection) mainGunCollection->UpgradeCollectionLevel(true, true);
        upgradeYearIndexInLevel = true;
        progress = 0;
    }
    OnYearUpdated.Raise(
        YearThreshold(engine::math::SaturatingAdd(YearUpgradeIndex(), yearUpgradeIndexInLevel_)),
        static_cast<float>(progress), mainGunCollection, true);
}

void GameplayController::IncreaseMathGateLimitIndex() {
    // Stored first, so gates that read the limit while updating find the new value. Without a
    // level only the stored index changes, which later levels can read.
    SetMathGateLimitIndex(engine::math::SaturatingAdd(MathGateLimitIndex(), 1));
    RunnerLevel* level = CurrentLevel();
    if (MathGateManager* gates = level ? level->GetManager<MathGateManager>() : nullptr)
        gates->UpdateMathGateLimits();
}

void GameplayController::UpgradesController_OnItemUpgraded(UpgradeItemBase& upgradeItem, int) {
    if (dynamic_cast<IncomeUpgradeItem*>(&upgradeItem)) {
        // The two kinds act differently: the income effect replaces the multiplier as a whole,
        // while the year effect is added to the stored years and may evolve the gun.
        if (mainWallet_) mainWallet_->SetIncomeMultiplier(upgradeItem.Effect());
    } else if (dynamic_cast<YearUpgradeItem*>(&upgradeItem)) {
        IncreaseCollectedYears(upgradeItem.EffectAsInt(), false);
    }
}

void GameplayController::GunCollectionManager_OnGunCollectionUpgraded(GunDataCollection* gunCollection,
                                                                      int upgradeLevelIndex, bool) {
    // The player's level follows the main collection alone. Between levels there is no player, and
    // the upgrade is then not passed on here.
    if (!gunCollection || gunCollection->GunType() != GunType::Main) return;
    if (::MainPlayerController* player = mainPlayerController_.Get()) player->SetLevel(upgradeLevelIndex);
}

void GameplayController::MainWallet_OnCurrencyChanged(PlayerWallet&, const TransactionData& transactionData) {
    // Changes outside a run, such as purchases in the menu, are left out because isActive_ is
    // false there.
    if (isActive_) earnedSoftCurrencyInLevel_ += transactionData.ChangeAmount;
}
