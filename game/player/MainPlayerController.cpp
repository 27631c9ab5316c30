/*
 * Runs the player along the track: it sets up speed, hands, gun and upgrades, then reacts to
 * shots, triggers and stage changes. Gates and upgrade items write separate percents into the
 * gun's stats, and each shot reads Power and Rate from there. The gun model is handled apart from
 * the stats: activeGunVisual_ holds the current one, and SetLevel swaps it with a turning
 * animation while stopRecoil holds the recoil back. When the road ends, the player goes inactive
 * and OnLevelFinished is raised.
 */
#include "game/player/MainPlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/render/RendererComponent.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/core/TagsAndLayers.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/player/GunDataCollectionManager.h"
#include "game/player/IKController.h"
#include "game/player/PlayerDiceManager.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/support/AudioManager.h"
#include "game/support/GenericUtilities.h"
#include "game/support/Operation.h"
#include "game/support/SoundID.h"
#include "game/support/TweenUtilities.h"
#include "game/track/MathGate.h"
#include "game/track/MathGateSub.h"
#include "game/track/ObstacleBase.h"
#include "game/track/ObstacleDice.h"
#include "game/track/ObstacleSpeedBand.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"
#include "game/track/PowerMathGateType.h"
#include "game/track/RangeMathGateType.h"
#include "game/track/RateMathGateType.h"

// Needs runnerFollower to be set, since it is used without a check; the input, hand, IK and gun
// parts are optional. The gun is initialized before the upgrades are subscribed, because
// subscribing also writes the current upgrade percents into the gun's stats.
void MainPlayerController::OnInitialize() {
    RunnerFollowerBase& follower = *runnerFollower;
    if (const GameConfigs* configs = GameConfigs::Instance) {
        follower.baseMovementSpeed = configs->MainPlayerRunnerForwardSpeed;
        follower.baseAngularSpeed = configs->MainPlayerAngularSpeed;
        if (RunnerFollowerInput* input = runnerFollowerInput.Get())
            input->inputRadiusInch = configs->MainPlayerInputRadiusInInch;
        // The same setting makes the collection manager use the alternative gun chain, so the hand
        // mesh shows only with the ordinary one.
        if (engine::RendererComponent* hand = handMeshRenderer.Get())
            hand->SetEnabled(!configs->EnableMainPlayerFakeGun);
    } else {
        engine::LogError("\"", gameObject().Path(),
                         "\": no game configuration; the player keeps its template speeds");
    }

    // One multiplying modifier serves all speed bands: touching a band changes its value and
    // leaving a band resets it, so none are added during the run.
    _speedBandModifier =
        follower.FinalSpeed().AddModifier(TavikGames::Utilities::ModifierValue::Operation::Multiply);

    if (IKController* ik = ikController.Get()) {
        ik->SetIKPoint(engine::AvatarIKGoal::LeftHand, gunLeftHandPoint.Get());
        ik->SetIKPoint(engine::AvatarIKGoal::RightHand, gunRightHandPoint.Get());
    }

    InitializeGun();
    SubscribeUpgrades();

    // Initialising again replaces the earlier subscription.
    allRoadFinishedSubscription_ =
        follower.OnAllRoadFinished.Subscribe([this] { RunnerFollower_OnAllRoadFinished(); });
}

// Gives the gun its base power, rate and range, then shows the model. Without a gun it returns
// early, and the dice manager is not initialized either.
void MainPlayerController::InitializeGun() {
    ProjectileThrower* gun = projectileThrower.Get();
    if (!gun) {
        engine::LogError("\"", gameObject().Path(), "\": the player has no gun; it runs unarmed");
        return;
    }
    // The stored level of the main gun; without collections, the configured first level.
    GunDataCollectionManager* guns = scene().FindObjectOfType<GunDataCollectionManager>();
    GunData gunData;
    if (guns) {
        // This is the stored level only; levels gained in the current run are not counted.
        gunData = guns->GetGunData(GunType::Main);
    } else {
        const GameConfigs& configs = GameConfigs::Current();
        gunData = GunData(GunType::Main, 0, {},
                          GenericUtilities::GetContinousData(configs.MainGunPowerPercentPerLevel, 0),
                          GenericUtilities::GetContinousData(configs.MainGunRatePercentPerLevel, 0),
                          GenericUtilities::GetContinousData(configs.MainGunRangePercentPerLevel, 0));
    }
    gun->Initialize(gunData.power, gunData.rate, gunData.range);
    // Subscribed before the dice manager is initialized: dice must hear a shot after this handler,
    // or it would overwrite the value they put on the projectile.
    gun->OnShoot.Subscribe(this, &MainPlayerController::ProjectileThrower_OnShoot);
    CreateGunDataVisualFromInitialize(gunData);
    if (PlayerDiceManager* dice = playerDiceManager.Get()) dice->Initialize(*this);
}

// Builds the model and returns it; the caller stores it and then applies the fire point. Returns
// null without a log when there is no parent or no template, which is the case for data of level
// -1.
GunDataVisual* MainPlayerController::InstantiateGunModel(const GunData& gunData) {
    engine::Transform* parent = gunVisualParentTransform.Get();
    if (!parent || gunData.gunDataVisualTemplate.Empty()) return nullptr;
    engine::GameObject* model =
        engine::TemplateLibrary::Default().Instantiate(gunData.gunDataVisualTemplate, scene(), parent);
    GunDataVisual* visual = model ? model->GetComponent<GunDataVisual>() : nullptr;
    if (!visual) {
        engine::LogError("\"", gameObject().Path(), "\": gun model \"", gunData.gunDataVisualTemplate.name,
                         "\" did not build a GunDataVisual");
        // Without its GunDataVisual nothing would keep track of the object, so it is removed here
        // and does not stay in the scene.
        if (model) scene().Destroy(model);
        return nullptr;
    }
    visual->Initialize();
    // Holds the level asked for, not the model's place in the chain: with 3 models, level 5 shows
    // the last model but is kept as 5. A failed build leaves the old value.
    shownGunLevel_ = gunData.levelIndex;
    return visual;
}

// Takes the muzzle from model space to world space and then into the gun's space. For an unturned,
// unscaled model sitting at (0, 1, 0) in the gun, a muzzle at (0, 0, 2) becomes (0, 1, 2). Without
// a model the gun keeps its last fire point.
void MainPlayerController::ApplyFirePoint() {
    ProjectileThrower* gun = projectileThrower.Get();
    GunDataVisual* visual = activeGunVisual_.Get();
    if (!gun || !visual) return;
    gun->firePoint =
        gun->transform().InverseTransformPoint(visual->transform().TransformPoint(visual->firePoint));
}

// The plain way to show a model, with no animation. An earlier model is destroyed at once, so
// initializing again does not leave two of them.
void MainPlayerController::CreateGunDataVisualFromInitialize(const GunData& gunData) {
    if (GunDataVisual* old = activeGunVisual_.Get()) scene().Destroy(&old->gameObject());
    activeGunVisual_ = InstantiateGunModel(gunData);
    ApplyFirePoint();
}

void MainPlayerController::SetLevel(int level) {
    // Real time: the swap happens even while the game is paused.
    engine::Tweens::DelayedCall(1.f, [self = engine::Handle<MainPlayerController>(this), level] {
        // The player can be destroyed during the wait, so the callback goes through a handle and
        // not a raw this.
        MainPlayerController* player = self.Get();
        if (!player) return;
        if (engine::ParticleSystem* particle = player->gunUpgradeParticle.Get()) particle->Play();
        // Listeners hear this while the old model is still the active one, their last chance to
        // take things off it. The second event comes when activeGunVisual_ already holds the
        // result of the swap. Both are raised even if no collection manager is found.
        player->OnBeforeActiveGunVisualChanged.Raise();
        GunDataCollectionManager* guns = player->scene().FindObjectOfType<GunDataCollectionManager>();
        if (guns) player->CreateGunDataVisual(guns->GetGunData(GunType::Main, level));
        player->OnAfterActiveGunVisualChanged.Raise();
    }).SetLink(gameObject());
}

// Swaps models with a turn: the old one shrinks away while the new one turns in. A swap still
// running is finished first, so the model that was turning in becomes the old one from its end
// pose.
void MainPlayerController::CreateGunDataVisual(const GunData& gunData) {
    _recoilSequence.Complete();
    // Shots fired during the swap start no recoil until the new model's turn completes. The
    // callbacks skipped below cannot clear the flag early for an interrupted swap.
    stopRecoil = true;
    engine::Tweens::CompleteById(upgradeVisualOldTweenId, engine::CompleteCallbacks::None);
    engine::Tweens::CompleteById(upgradeVisualNewTweenId, engine::CompleteCallbacks::None);
    // Finishing a running swap skips its callback, which would have removed the model turning away.
    if (engine::GameObject* leftover = swappingOutModel_.Get()) scene().Destroy(leftover);
    if (GunDataVisual* old = activeGunVisual_.Get()) {
        engine::Transform& oldModel = old->transform();
        // Remembered apart from activeGunVisual_, which is about to be replaced, so that the next
        // swap can still find and remove this model if its turn is cut short.
        swappingOutModel_ = &old->gameObject();
        TweenUtilities::DoDisappear(oldModel, 0.3f);
        engine::Tweens::RotateAdd(oldModel, engine::math::Up, 90.f, 0.3f)
            .SetId(upgradeVisualOldTweenId)
            .SetLink(oldModel)
            .OnComplete([model = engine::Handle<engine::GameObject>(&old->gameObject())] {
                if (engine::GameObject* m = model.Get()) m->scene().Destroy(m);
            });
    }
    activeGunVisual_ = InstantiateGunModel(gunData);
    if (GunDataVisual* visual = activeGunVisual_.Get()) {
        engine::Transform& newModel = visual->transform();
        TweenUtilities::DoAppear(newModel, 1.f, 0.25f);
        // Starts a quarter turn back so that the added 90 degrees ends at the original angle: a
        // yaw of 0 starts at -90 and returns to 0. The callback then sets the local rotation to
        // exactly zero.
        newModel.SetLocalEulerAngles(newModel.LocalEulerAngles() - engine::Vec3(0.f, 90.f, 0.f));
        engine::Tweens::RotateAdd(newModel, engine::math::Up, 90.f, 0.3f)
            .SetId(upgradeVisualNewTweenId)
            .SetLink(newModel)
            .OnComplete([self = engine::Handle<MainPlayerController>(this),
                         model = engine::Handle<engine::Transform>(&newModel)] {
                if (engine::Transform* m = model.Get()) m->SetLocalEulerAngles(engine::math::Zero);
                if (MainPlayerController* player = self.Get()) player->stopRecoil = false;
            });
    } else {
        // With no new model there is no turn to clear the flag, so it is cleared here; otherwise
        // recoil would stay off.
        stopRecoil = false;
    }
    ApplyFirePoint();
}

// Connects one handler to the item of the given type; an item that does not exist is skipped.
// Relies on the caller's check that upgradesController is set.
template <class Item>
void MainPlayerController::SubscribeUpgrade(void (MainPlayerController::*handler)(UpgradeItemBase&, int)) {
    Item* item = upgradesController->GetUpgradeItem<Item>();
    if (!item) return;
    // The items outlive the player: the handler ends with it.
    item->OnUpgraded.Subscribe(this, handler);
}

void MainPlayerController::SubscribeUpgrades() {
    if (!upgradesController) return;
    SubscribeUpgrade<PowerUpgradeItem>(&MainPlayerController::AttackUpgrade_OnUpgraded);
    SubscribeUpgrade<RateUpgradeItem>(&MainPlayerController::FireRateUpgrade_OnUpgraded);
    SubscribeUpgrade<RangeUpgradeItem>(&MainPlayerController::FireRangeUpgrade_OnUpgraded);
    // The events only tell of later upgrades, so effects the items already have are copied to the
    // gun here.
    InitializeUpgradePercents();
}

// Overwrites each upgrade percent with its item's current effect and does not add to it, so
// running it again changes nothing more. A stat whose item is missing keeps its percent.
void MainPlayerController::InitializeUpgradePercents() {
    ProjectileThrower* gun = projectileThrower.Get();
    UpgradesController* upgrades = upgradesController.Get();
    if (!gun || !upgrades) return;
    if (const auto* rate = upgrades->GetUpgradeItem<RateUpgradeItem>())
        gun->Stats().Rate().SetUpgradePercent(rate->Effect());
    if (const auto* power = upgrades->GetUpgradeItem<PowerUpgradeItem>())
        gun->Stats().Power().SetUpgradePercent(power->Effect());
    if (const auto* range = upgrades->GetUpgradeItem<RangeUpgradeItem>())
        gun->Stats().Range().SetUpgradePercent(range->Effect());
}

// Reads the whole effect from the item again and replaces the percent, so the level argument is
// not needed. The two handlers below work the same way for rate and range.
void MainPlayerController::AttackUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int) {
    if (ProjectileThrower* gun = projectileThrower.Get())
        gun->Stats().Power().SetUpgradePercent(upgradeItem.Effect());
}

void MainPlayerController::FireRateUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int) {
    if (ProjectileThrower* gun = projectileThrower.Get())
        gun->Stats().Rate().SetUpgradePercent(upgradeItem.Effect());
}

void MainPlayerController::FireRangeUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int) {
    if (ProjectileThrower* gun = projectileThrower.Get())
        gun->Stats().Range().SetUpgradePercent(upgradeItem.Effect());
}

// Drops the listeners of the player's own events, so none of them stays attached to a player that
// is going away.
void MainPlayerController::OnDestroy() {
    PlayerControllerBase::OnDestroy();
    OnLevelFinished.Clear();
    OnCollectDice.Clear();
    OnBeforeActiveGunVisualChanged.Clear();
    OnAfterActiveGunVisualChanged.Clear();
}

// Movement, input and shooting follow the player's state together; a part that is missing is
// skipped.
void MainPlayerController::ActiveStateChanged(bool isActive) {
    if (RunnerFollowerBase* follower = runnerFollower.Get()) follower->SetActiveState(isActive);
    if (RunnerFollowerInput* input = runnerFollowerInput.Get()) input->SetActiveState(isActive);
    if (ProjectileThrower* gun = projectileThrower.Get()) gun->SetActiveState(isActive);
}

// Sets speeds for the mini game, or runner speeds for every other stage. Without a follower or
// configuration nothing changes, not even the gun's state.
void MainPlayerController::ChangeStageMode(GameplayStage gameplayStage) {
    RunnerFollowerBase* follower = runnerFollower.Get();
    const GameConfigs* configs = GameConfigs::Instance;
    if (!follower || !configs) {
        engine::LogError("\"", gameObject().Path(),
                         "\": stage change without a follower or a game configuration");
        return;
    }
    if (gameplayStage == GameplayStage::MiniGame) {
        follower->SetRoadOffset(0.f);
        // Only the base value is replaced; the speed band's modifier on the same value is left
        // alone.
        follower->FinalSpeed().SetBaseValue(configs->MainPlayerMiniGameForwardSpeed);
        follower->lateralSpeed = 0.f;
        follower->moveTweenSpeed = configs->MainPlayerMiniGameMoveTweenSpeed;
        if (ProjectileThrower* gun = projectileThrower.Get()) gun->SetActiveState(false);
    } else {
        follower->FinalSpeed().SetBaseValue(configs->MainPlayerRunnerForwardSpeed);
        follower->lateralSpeed = configs->MainPlayerRunnerLateralSpeed;
        follower->moveTweenSpeed = configs->MainPlayerRunnerMoveTweenSpeed;
        // Follows the player's own state, so going back to the runner stage does not start the gun
        // of an inactive player.
        if (ProjectileThrower* gun = projectileThrower.Get()) gun->SetActiveState(IsActive());
    }
}

// Sorts contacts by the layer of the touched object itself, while the handlers look for the
// component in its parents as well. Layers not named here are ignored.
void MainPlayerController::OnTriggerEnter(engine::Collider& other) {
    const int layer = other.gameObject().Layer();
    if (layer == TagsAndLayers::MathGateLayerIndex())
        MathGateContact(other);
    else if (layer == TagsAndLayers::ObstacleLayerIndex())
        ObstacleContact(other);
    else if (layer == TagsAndLayers::PreEndingBreakableLayerIndex())
        Die();
}

void MainPlayerController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().Layer() == TagsAndLayers::ObstacleLayerIndex()) ObstacleContactEnded(other);
}

// The sound plays for every gate found, even when the lane changes no stat.
void MainPlayerController::MathGateContact(engine::Collider& other) {
    MathGate* gate = other.GetComponentInParent<MathGate>(true);
    if (!gate) return;
    MathGateHit(*gate);
    AudioManager::PlaySound(SoundID::HitGate);
}

// The player's position picks the lane. A lane that matches none of the gun's stats is ignored and
// not counted.
void MainPlayerController::MathGateHit(MathGate& mathGate) {
    MathGateSub* sub = mathGate.GetMathGateSubForPosition(transform().Position());
    GameplayElementStat* stat = sub ? MathGateStat(*sub) : nullptr;
    if (!stat) return;
    // Only visible lanes count as crossed, and the flag is read before the lane's operation is
    // applied.
    if (!sub->IsHidden) ++crossedGateCount_;
    // The current gate percent goes in and the result replaces it, so each gate builds on the ones
    // before it. The upgrade percent is kept apart and is not touched.
    stat->SetMathGatePercent(mathGate.ApplyOperationForMathGateSub(sub, stat->MathGatePercent(), true));
}

// Maps the lane's type to Power, Rate or Range by its class. The result points into the gun's own
// stats, so use it at once and do not store it. Null means an unknown type or a gun that is not
// ready.
GameplayElementStat* MainPlayerController::MathGateStat(const MathGateSub& lane) const {
    const MathGateTypeBase* type = lane.GateTypeInstance();
    ProjectileThrower* gun = projectileThrower.Get();
    if (!type || !gun || !gun->IsInitialized()) return nullptr;
    ProjectileThrowerStats& stats = gun->Stats();
    if (dynamic_cast<const PowerMathGateType*>(type)) return &stats.Power();
    if (dynamic_cast<const RateMathGateType*>(type)) return &stats.Rate();
    if (dynamic_cast<const RangeMathGateType*>(type)) return &stats.Range();
    return nullptr;
}

void MainPlayerController::ProjectileThrower_OnShoot(Projectile& projectile) {
    AudioManager::PlaySound(SoundID::Shoot);
    ProjectileThrower* gun = projectileThrower.Get();
    // The gun's Power is the number a shot carries; dice on the gun, which hear the shot after
    // this, replace it with their own.
    if (gun) projectile.SetProjectileValue(static_cast<float>(gun->Stats().Power().FinalValueFloored()));
    // Ends the previous recoil before the checks below, so it is also finished when no new one
    // follows.
    _recoilSequence.Kill(true);
    engine::Transform* recoil = recoilTransform.Get();
    if (!recoil || stopRecoil || !gun) return;
    // Never longer than the time between two shots.
    const float duration = std::min(1.f / gun->Stats().Rate().FinalValue(), 0.25f);
    _recoilSequence = TweenUtilities::DoGunRecoilLocal(*recoil, 20.f, 0.4f, duration);
}

void MainPlayerController::ObstacleContact(engine::Collider& other) {
    // The obstacle may already have hidden itself on this very touch (its last point of health).
    ObstacleBase* obstacle = other.gameObject().GetComponentInParent<ObstacleBase>(true);
    if (!obstacle) return;
    // Bands, dice and year items are obstacles too, so they must be sorted out before ObstacleHit,
    // which would treat them as a collision.
    if (const auto* band = dynamic_cast<const ObstacleSpeedBand*>(obstacle)) {
        const GameConfigs* configs = GameConfigs::Instance;
        if (!configs || !_speedBandModifier) return;
        // Sets the shared modifier's value, so moving from one band to the next replaces the
        // effect and does not stack it. Any direction other than Backward speeds the player up.
        _speedBandModifier->ChangeOperationValue(band->slideDirection ==
                                                         ObstacleSpeedBand::Direction::Backward
                                                     ? configs->SpeedBandSlowDownMultiplier
                                                     : configs->SpeedBandSpeedUpMultiplier);
        return;
    }
    if (auto* dice = dynamic_cast<ObstacleDice*>(obstacle)) {
        // Collecting is left to the listeners; the player itself takes no hit and plays no
        // obstacle sound.
        OnCollectDice.Raise(dice);
        return;
    }
    if (dynamic_cast<ObstacleYearUpgradeGunItem*>(obstacle)) return;
    ObstacleHit(obstacle);
    AudioManager::PlaySound(SoundID::HitObstacle);
}

// Leaving any band ends the speed change, even while another band is still underfoot.
void MainPlayerController::ObstacleContactEnded(engine::Collider& other) {
    // The cast gives null for a missing obstacle as well as for one of another kind, so one test
    // covers both.
    if (!dynamic_cast<ObstacleSpeedBand*>(other.gameObject().GetComponentInParent<ObstacleBase>(true)))
        return;
    if (_speedBandModifier) _speedBandModifier->ResetOperationValue();
}

void MainPlayerController::RunnerFollower_OnAllRoadFinished() {
    // The player is switched off first, so listeners of OnLevelFinished find it already inactive.
    SetActiveState(false);
    OnLevelFinished.Raise();
}
