#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RendererComponent.h"
#include "engine/tween/Sequence.h"
#include "game/core/GameplayStage.h"
#include "game/economy/UpgradesController.h"
#include "game/player/GunData.h"
#include "game/player/GunDataVisual.h"
#include "game/player/IKController.h"
#include "game/player/PlayerControllerBase.h"
#include "game/player/ProjectileThrower.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/support/ModifierBase.h"

// The player of a run: turns its trigger contacts into game effects, carries the gun, switches
// speeds and the gun per gameplay stage and reports reaching the end of the roads.
class MathGate;
class MathGateSub;
class ObstacleDice;
class PlayerDiceManager;

class MainPlayerController final : public PlayerControllerBase {
public:
    engine::Handle<RunnerFollowerInput> runnerFollowerInput;
    engine::Handle<engine::Transform> gunVisualParentTransform;
    engine::Handle<engine::RendererComponent> handMeshRenderer;
    engine::Handle<IKController> ikController;
    engine::Handle<engine::Transform> gunLeftHandPoint;
    engine::Handle<engine::Transform> gunRightHandPoint;
    engine::Handle<engine::Transform> recoilTransform;
    engine::Handle<ProjectileThrower> projectileThrower;
    engine::Handle<engine::ParticleSystem> gunUpgradeParticle;  // optional
    engine::Handle<PlayerDiceManager> playerDiceManager;

    static constexpr const char* upgradeVisualOldTweenId = "upgradeVisualOldTweenId";
    static constexpr const char* upgradeVisualNewTweenId = "upgradeVisualNewTweenId";

    template <class V>
    void Reflect(V& v) {
        PlayerControllerBase::Reflect(v);
        v("runnerFollowerInput", runnerFollowerInput);
        v("gunVisualParentTransform", gunVisualParentTransform);
        v("handMeshRenderer", handMeshRenderer);
        v("ikController", ikController);
        v("gunLeftHandPoint", gunLeftHandPoint);
        v("gunRightHandPoint", gunRightHandPoint);
        v("recoilTransform", recoilTransform);
        v("projectileThrower", projectileThrower);
        v("gunUpgradeParticle", gunUpgradeParticle);
        v("playerDiceManager", playerDiceManager);
    }

    // The gun model in use; nullptr before the first one is built.
    GunDataVisual* ActiveGunVisual() const { return activeGunVisual_.Get(); }
    // The gun level of the model shown (-1 before the first).
    int ShownGunLevel() const { return shownGunLevel_; }

    // The gun evolved to `level`: after a second of real time the model is swapped.
    void SetLevel(int level);
    // Swaps to the level's model with a turn; a swap still running is finished first.
    void CreateGunDataVisual(const GunData& gunData);
    // The first model of the run, at once.
    void CreateGunDataVisualFromInitialize(const GunData& gunData);

    // Speeds and steering of the stage; the mini-game centres the player and stops steering.
    void ChangeStageMode(GameplayStage gameplayStage);

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // The lane under the player changes the math-gate part of the stat its type serves.
    void MathGateHit(MathGate& mathGate);
    // The gun stat a lane's type serves (Power, Rate or Range); null for any other type or no gun.
    GameplayElementStat* MathGateStat(const MathGateSub& lane) const;
    // Gates whose visible lane the player walked through this run.
    int CrossedGateCount() const { return crossedGateCount_; }

    void RunnerFollower_OnAllRoadFinished();
    void ProjectileThrower_OnShoot(Projectile& projectile);
    // Each sets the upgrade percent of its stat to the item's current effect.
    void AttackUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int level);
    void FireRateUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int level);
    void FireRangeUpgrade_OnUpgraded(UpgradeItemBase& upgradeItem, int level);

    // Given by whoever creates the player, before Initialize: its Power, Rate and Range items
    // feed the gun's upgrade percents. Without it the gun has no upgrades.
    engine::Handle<UpgradesController> upgradesController;

    // The player reached the end of the last road.
    engine::Event<> OnLevelFinished;
    // Around a gun model swap: the dice leave the old model and move onto the new one.
    engine::Event<> OnBeforeActiveGunVisualChanged;
    engine::Event<> OnAfterActiveGunVisualChanged;
    // The player touched a dice obstacle.
    engine::Event<ObstacleDice*> OnCollectDice;

protected:
    void OnInitialize() override;
    void OnDestroy() override;
    void ActiveStateChanged(bool isActive) override;

private:
    // Contacts with track pieces, by the layer of the other collider.
    void MathGateContact(engine::Collider& other);
    void ObstacleContact(engine::Collider& other);
    void ObstacleContactEnded(engine::Collider& other);

    void InitializeGun();
    void SubscribeUpgrades();
    void InitializeUpgradePercents();
    template <class Item>
    void SubscribeUpgrade(void (MainPlayerController::*handler)(UpgradeItemBase&, int));
    // Builds a level's model under the gun parent; nullptr (logged) when it does not build.
    GunDataVisual* InstantiateGunModel(const GunData& gunData);
    // The muzzle of the model in use, as the gun's own fire point.
    void ApplyFirePoint();

    std::shared_ptr<TavikGames::Utilities::ModifierValue::ModifierBase> _speedBandModifier;
    engine::Sequence _recoilSequence;
    // Recoil waits while the gun model is being swapped.
    bool stopRecoil = false;
    int crossedGateCount_ = 0;
    int shownGunLevel_ = -1;
    engine::Handle<GunDataVisual> activeGunVisual_;
    // The model turning away in a swap; a newer swap removes it at once.
    engine::Handle<engine::GameObject> swappingOutModel_;
    engine::Subscription allRoadFinishedSubscription_;
};
