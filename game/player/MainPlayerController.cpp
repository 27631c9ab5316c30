#include "game/player/MainPlayerController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/render/RendererComponent.h"
#include "game/core/GameConfigs.h"
#include "game/core/TagsAndLayers.h"
#include "game/player/IKController.h"
#include "game/player/Operation.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/runner/RunnerFollowerInput.h"

void MainPlayerController::OnInitialize() {
    RunnerFollowerBase& follower = *runnerFollower;
    if (const GameConfigs* configs = GameConfigs::Instance) {
        follower.baseMovementSpeed = configs->MainPlayerRunnerForwardSpeed;
        follower.baseAngularSpeed = configs->MainPlayerAngularSpeed;
        if (RunnerFollowerInput* input = runnerFollowerInput.Get())
            input->inputRadiusInch = configs->MainPlayerInputRadiusInInch;
        if (engine::RendererComponent* hand = handMeshRenderer.Get())
            hand->SetEnabled(!configs->EnableMainPlayerFakeGun);
    } else {
        engine::LogError("\"", gameObject().Path(),
                         "\": no game configuration; the player keeps its template speeds");
    }

    _speedBandModifier =
        follower.FinalSpeed().AddModifier(TavikGames::Utilities::ModifierValue::Operation::Multiply);

    if (IKController* ik = ikController.Get()) {
        ik->SetIKPoint(engine::AvatarIKGoal::LeftHand, gunLeftHandPoint.Get());
        ik->SetIKPoint(engine::AvatarIKGoal::RightHand, gunRightHandPoint.Get());
    }

    allRoadFinishedToken_ =
        follower.OnAllRoadFinished.Subscribe([this] { RunnerFollower_OnAllRoadFinished(); });
}

void MainPlayerController::OnDestroy() {
    PlayerControllerBase::OnDestroy();
    if (RunnerFollowerBase* follower = runnerFollower.Get())
        follower->OnAllRoadFinished.Unsubscribe(allRoadFinishedToken_);
    OnLevelFinished.Clear();
}

void MainPlayerController::ActiveStateChanged(bool isActive) {
    if (RunnerFollowerBase* follower = runnerFollower.Get()) follower->SetActiveState(isActive);
    if (RunnerFollowerInput* input = runnerFollowerInput.Get()) input->SetActiveState(isActive);
}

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
        follower->FinalSpeed().SetBaseValue(configs->MainPlayerMiniGameForwardSpeed);
        follower->lateralSpeed = 0.f;
        follower->moveTweenSpeed = configs->MainPlayerMiniGameMoveTweenSpeed;
    } else {
        follower->FinalSpeed().SetBaseValue(configs->MainPlayerRunnerForwardSpeed);
        follower->lateralSpeed = configs->MainPlayerRunnerLateralSpeed;
        follower->moveTweenSpeed = configs->MainPlayerRunnerMoveTweenSpeed;
    }
}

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

// The gate and obstacle classes decide what a contact does; they take these over when they exist.
void MainPlayerController::MathGateContact(engine::Collider&) {}
void MainPlayerController::ObstacleContact(engine::Collider&) {}
void MainPlayerController::ObstacleContactEnded(engine::Collider&) {}

void MainPlayerController::RunnerFollower_OnAllRoadFinished() {
    SetActiveState(false);
    OnLevelFinished.Raise();
}
