/*
 * Runs the dice mini-game from the arrival of collected items to the player's return to the run.
 * Dice jump to their slots and tokens onto boost areas; OnMinigameActive then arms the waiting
 * dice and starts the clock. Each die that stops makes OnDiceStopped recount all dice and redraw
 * the areas, until all are thrown or Update reaches timeLimit. CollectRewardsAndExit then pays
 * each die's stored value as it vanishes, and the exit follows. The flags isActive_, rewarding_
 * and exited_ mark these stages and keep late callbacks from starting one twice.
 */
#include "game/minigame/DiceThrowMiniGame.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/TimerScheduler.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/core/IRunYearProgress.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/player/MainPlayerController.h"
#include "game/player/ProjectileThrower.h"
#include "game/runner/RunnerFollowerBase.h"
#include "game/support/AudioManager.h"
#include "game/support/GenericUtilities.h"
#include "game/support/TweenUtilities.h"

namespace {
constexpr float AppearDuration = 0.2f;
constexpr float DiceJumpHeight = 5.f;
constexpr float DiceJumpDuration = 1.f;
// Dice past the last slot stack up on it, this far apart.
constexpr float StackStep = 1.1f;
constexpr float TokenJumpHeight = 3.f;
constexpr float TokenJumpDuration = 0.5f;
constexpr float TokenHeight = 0.2f;
// A token lands inside this box around its area's origin, along the area's own axes: up to 1.2 to
// either side, 0.2 behind and 1 ahead.
constexpr float TokenSpreadX = 1.2f;
constexpr float TokenSpreadBack = 0.2f;
constexpr float TokenSpreadForward = 1.f;
constexpr float DisappearDuration = 0.25f;
constexpr float ExitDelay = 0.5f;
}  // namespace

void DiceThrowMiniGame::OnInitialize() {
    diceMinigGameItemList.clear();
    multiplierMinigGameItemList.clear();
    // Both checks run, so a field without slots and areas logs two errors. none_of is also true
    // for an empty list, so a field that is not skipped has at least one slot entry, as ArriveDice
    // needs.
    const auto missing = [this](const char* field, const char* what) {
        engine::LogError("Dice mini-game \"", gameObject().Path(), "\" has no ", what, " (", field,
                         "); it is skipped and pays nothing");
        skipped_ = true;
    };
    if (std::none_of(diceTransforms.begin(), diceTransforms.end(),
                     [](const auto& slot) { return bool(slot); }))
        missing("diceTransforms", "dice slots");
    if (std::none_of(boostAreas.begin(), boostAreas.end(), [](const auto& area) { return bool(area); }))
        missing("boostAreas", "boost areas");
    for (const auto& handle : boostAreas)
        if (MinigameBoostArea* area = handle.Get()) area->OnInitialize();
    if (tutorialDragDropWidget) tutorialDragDropWidget->SetActive(false);
    if (Trajectory* arc = diceTrajectory.Get()) arc->Hide();
}

float DiceThrowMiniGame::PlayerWaitDistance() const {
    // With the start at 100, a wait point 12 ahead in local z gives 112, and one 3 behind is held
    // at 100. Without a wait point the start itself is used.
    const engine::Transform* wait = playerWaitTransform.Get();
    if (!wait) return GameAreaStartDistance();
    // Along the road's own axis: the level's road may be turned, so world z is no road distance.
    return GameAreaStartDistance() + std::max(transform().InverseTransformPoint(wait->Position()).z, 0.f);
}

void DiceThrowMiniGame::OnItemCollected(MiniGameItemBase& item) {
    // Moved first, because the jumps below start from here. An item that is neither die nor token
    // only appears here.
    if (const engine::Transform* out = stationOutTransform.Get())
        item.transform().SetPosition(out->Position());
    // The item still counted for the mini-game's level; with nowhere to go it stays out of sight.
    if (skipped_) {
        item.gameObject().SetActive(false);
        return;
    }
    TweenUtilities::DoAppear(item.transform(), 1.f, AppearDuration);
    if (auto* dice = dynamic_cast<DiceMiniGameItem*>(&item))
        ArriveDice(*dice);
    else if (auto* token = dynamic_cast<MultiplierMiniGameItem*>(&item))
        ArriveToken(*token);
}

void DiceThrowMiniGame::ArriveDice(DiceMiniGameItem& dice) {
    // Listed before it lands, so CheckIfAllDicesThrowed waits for this die from now on.
    diceMinigGameItemList.emplace_back(&dice);
    const size_t count = diceMinigGameItemList.size();
    // With three slots the fifth die gets slot min(5, 3) - 1 = 2 and height (5 - 1 - 2) * 1.1 =
    // 2.2, two steps above the third die. An empty slot list would wrap the index, but such a
    // field is skipped earlier.
    const size_t slot = std::min(count, diceTransforms.size()) - 1;
    engine::Transform* parent = diceTransforms[slot].Get();
    const float stacked = static_cast<float>(count - 1 - slot) * StackStep;
    dice.transform().SetParent(parent);
    dice.transform().SetLocalRotation(engine::math::Identity);
    // isActive_ is read now, not at landing: a die still in the air when the game starts is
    // already listed and armed by OnMinigameActive, and a second arming would subscribe to its
    // events again. One that lands after the rewards began stays unarmed.
    engine::Tween jump = engine::Tweens::LocalJump(dice.transform(), engine::math::Up * stacked,
                                                   DiceJumpHeight, 1, DiceJumpDuration)
                             .SetLink(dice.gameObject());
    // A die that arrives once the throwing has begun is armed when it lands, so the game still ends.
    if (isActive_)
        jump.OnComplete([self = engine::Handle<DiceThrowMiniGame>(this),
                         handle = engine::Handle<DiceMiniGameItem>(&dice)] {
            if (self && handle && !self->rewarding_) self->ArmDice(*handle.Get());
        });
}

// Sends the token to a random boost area that has none yet, so an area takes at most one. With no
// free area it stays listed but does not jump.
void DiceThrowMiniGame::ArriveToken(MultiplierMiniGameItem& token) {
    multiplierMinigGameItemList.emplace_back(&token);
    std::vector<MinigameBoostArea*> free;
    for (const auto& handle : boostAreas)
        if (MinigameBoostArea* area = handle.Get(); area && !area->hasMultiplier) free.push_back(area);
    if (free.empty()) {
        engine::LogWarning("Dice mini-game \"", gameObject().Path(), "\": every boost area has a token; \"",
                           token.gameObject().Path(), "\" stays on the station");
        return;
    }
    engine::Random& random = engine::Random::Global();
    MinigameBoostArea* area = free[static_cast<size_t>(random.Range(0, static_cast<int>(free.size())))];
    const engine::Transform& field = area->transform();
    engine::Vec3 target = field.Position() + field.Right() * random.Range(-TokenSpreadX, TokenSpreadX) +
                          field.Forward() * random.Range(-TokenSpreadBack, TokenSpreadForward);
    target.y = TokenHeight;
    engine::Tweens::Jump(token.transform(), target, TokenJumpHeight, 1, TokenJumpDuration)
        .SetLink(token.gameObject());
    if (engine::GameObject* mark = token.spriteRenderer.Get()) mark->SetActive(true);
    // Set at take-off, so a token that arrives during this jump picks another area.
    area->hasMultiplier = true;
}

// Must run once per die, since each call subscribes both handlers anew.
void DiceThrowMiniGame::ArmDice(DiceMiniGameItem& dice) {
    if (Trajectory* arc = diceTrajectory.Get()) dice.OnEnterMinigame(*arc);
    dice.OnStop.Subscribe(this, &DiceThrowMiniGame::OnDiceStopped);
    dice.OnThrow.Subscribe(this, &DiceThrowMiniGame::OnDiceThrowed);
}

void DiceThrowMiniGame::OnMinigameActive(MainPlayerController& mainPlayerController) {
    _mainPlayerController = &mainPlayerController;
    isActive_ = true;
    activeTime_ = 0.f;
    // Nothing to throw: the player runs straight on.
    if (diceMinigGameItemList.empty()) {
        // Stops the clock in Update and keeps a die that lands later unarmed. A skipped field has
        // an empty list too, as OnItemCollected returns before listing anything.
        rewarding_ = true;
        ScheduleExit();
        return;
    }
    for (const auto& handle : diceMinigGameItemList)
        if (DiceMiniGameItem* dice = handle.Get()) ArmDice(*dice);
    // The hint shows on each activation until a first throw has stored the flag in OnDiceThrowed.
    if (!GenericUtilities::GetBool(PlayerPrefKeys::MinigameTutorial)) PlayTutorial();
}

void DiceThrowMiniGame::PlayTutorial() {
    if (tutorialDragDropWidget) tutorialDragDropWidget->SetActive(true);
}

void DiceThrowMiniGame::OnDiceThrowed() {
    ++thrownDiceCount_;
    if (tutorialDragDropWidget) tutorialDragDropWidget->SetActive(false);
    GenericUtilities::SetBool(PlayerPrefKeys::MinigameTutorial, true);
}

void DiceThrowMiniGame::Update() {
    if (!isActive_ || rewarding_) return;
    activeTime_ += engine::Time::DeltaTime();
    if (activeTime_ < timeLimit) return;
    // Also the way out for a player who never throws: not a fault of the game.
    engine::LogInfo("Dice mini-game \"", gameObject().Path(), "\": time is up after ", timeLimit,
                    " s; it ends with the values it has");
    // Stopping a die may lead back into OnDiceStopped while this loop runs, so it walks a copy.
    const std::vector<engine::Handle<DiceMiniGameItem>> dice = diceMinigGameItemList;
    for (const auto& handle : dice)
        if (DiceMiniGameItem* die = handle.Get()) die->ForceStop();
    // The last stopped die may already have started the rewards; a second start would pay each die
    // twice.
    if (!rewarding_) CollectRewardsAndExit();
}

// Every listed die is checked again, not only the one that stopped. The order matters: the one-die
// rule corrects diceValue, which the areas then add up and CollectRewardsAndExit pays. Without a
// GameConfigs instance the rule applies.
void DiceThrowMiniGame::OnDiceStopped(DiceMiniGameItem&) {
    if (rewarding_) return;
    for (const auto& handle : diceMinigGameItemList)
        if (DiceMiniGameItem* dice = handle.Get()) dice->CheckDiceValueAndBoosterArea();
    if (!GameConfigs::Instance || GameConfigs::Instance->MinigameMultiplierWorksForOneDice)
        ApplyOneDiceRule();
    SetBoostAreaVisuals();
    if (CheckIfAllDicesThrowed()) CollectRewardsAndExit();
}

// Leaves each token's effect on its closest die alone; its other dice get the value Undo returns.
// A token without a closest die is passed over.
void DiceThrowMiniGame::ApplyOneDiceRule() {
    for (const auto& handle : multiplierMinigGameItemList) {
        MultiplierMiniGameItem* token = handle.Get();
        DiceMiniGameItem* closest = token ? token->GetClosestDice() : nullptr;
        if (!closest) continue;
        for (const auto& dieHandle : token->Dices())
            if (DiceMiniGameItem* dice = dieHandle.Get(); dice && dice != closest)
                dice->diceValue = token->Undo(dice->diceValue);
    }
}

// Areas are zeroed first, as this runs at each stop and the sums would otherwise grow. Dice match
// areas by type, not position. Each die adds its value rounded down: 2.5 and 3.5 show 2 + 3 = 5,
// while GiveRewards gets the unrounded values. An area with two dice is listed twice and gets its
// feedback twice.
void DiceThrowMiniGame::SetBoostAreaVisuals() {
    for (const auto& handle : boostAreas)
        if (MinigameBoostArea* area = handle.Get()) {
            area->boostValue = 0;
            area->UpdateTexts();
        }
    boostAreasWithValues.clear();
    for (const auto& dieHandle : diceMinigGameItemList) {
        const DiceMiniGameItem* dice = dieHandle.Get();
        if (!dice || !dice->isThrowed) continue;
        for (const auto& handle : boostAreas) {
            MinigameBoostArea* area = handle.Get();
            if (!area || area->boostType != dice->rewardType) continue;
            area->boostValue += static_cast<int>(std::floor(dice->diceValue));
            area->UpdateTexts();
            boostAreasWithValues.emplace_back(area);
        }
    }
    BoostAreaFeedbacks(boostAreasWithValues);
}

void DiceThrowMiniGame::BoostAreaFeedbacks(const std::vector<engine::Handle<MinigameBoostArea>>& areas) {
    for (const auto& handle : areas)
        if (MinigameBoostArea* area = handle.Get()) area->PositiveFeedback();
}

// A destroyed die counts as thrown, so it cannot hold up the end; an empty list gives true.
bool DiceThrowMiniGame::CheckIfAllDicesThrowed() const {
    return std::all_of(diceMinigGameItemList.begin(), diceMinigGameItemList.end(),
                       [](const engine::Handle<DiceMiniGameItem>& dice) { return !dice || dice->isThrowed; });
}

// Rewards follow the values of the last count, which the areas show: tokens and the one-die rule
// included. Reading the dice again here, with their shapes off, would lose the tokens.
void DiceThrowMiniGame::CollectRewardsAndExit() {
    // Set before anything else, so that neither OnDiceStopped nor Update can start the rewards
    // again.
    rewarding_ = true;
    for (const auto& handle : diceMinigGameItemList) {
        DiceMiniGameItem* dice = handle.Get();
        if (!dice) continue;
        if (engine::BoxCollider* shape = dice->diceCollider.Get()) shape->SetEnabled(false);
        if (engine::Rigidbody* body = dice->diceRigidbody.Get()) body->SetIsKinematic(true);
        // Copied into the callback, so the payment does not depend on the die still existing by
        // then.
        const BoostType type = dice->rewardType;
        const float value = dice->diceValue;
        engine::Transform& vanishing = dice->diceObject ? dice->diceObject->transform() : dice->transform();
        TweenUtilities::DoDisappear(vanishing, DisappearDuration,
                                    [self = engine::Handle<DiceThrowMiniGame>(this), type, value] {
                                        if (!self) return;
                                        self->BoostAreaFeedbacks(self->boostAreasWithValues);
                                        self->GiveRewards(type, value);
                                    });
    }
}

// Runs once per vanished die. The type None, a missing gun or a missing year counter pays nothing,
// but ScheduleExit is still reached, so a die that missed the areas does not keep the player here.
void DiceThrowMiniGame::GiveRewards(BoostType rewardType, float rewardValue) {
    const GameConfigs& configs = GameConfigs::Current();
    MainPlayerController* player = _mainPlayerController.Get();
    ProjectileThrower* gun = player ? player->projectileThrower.Get() : nullptr;
    // Dice vanish together: the audio manager lets one reward sound through per interval.
    if (rewardType != BoostType::None) AudioManager::PlaySound(SoundID::PlayerUpgrade, false);
    switch (rewardType) {
        case BoostType::None:
            break;
        case BoostType::Year:
            // Halves round to the even neighbour: a product of 2.5 adds 2 years, and 3.5 adds 4.
            if (IRunYearProgress* years = scene().FindObjectOfType<IRunYearProgress>())
                years->IncreaseCollectedYearsInLevel(
                    engine::math::RoundToEvenInt(configs.MiniGameYearRewardMultiplier * rewardValue));
            break;
        case BoostType::Rate:
            if (gun)
                gun->Stats().Rate().SetMiniGameRewardPercent(configs.MiniGameRateRewardMultiplier *
                                                             rewardValue);
            break;
        case BoostType::Power:
            if (gun)
                gun->Stats().Power().SetMiniGameRewardPercent(configs.MiniGamePowerRewardMultiplier *
                                                              rewardValue);
            break;
        case BoostType::Range:
            if (gun)
                gun->Stats().Range().SetMiniGameRewardPercent(configs.MiniGameRangeRewardMultiplier *
                                                              rewardValue);
            break;
    }
    ScheduleExit();
}

// Each vanished die schedules its own exit; the first to fire leaves, and exited_ makes the rest
// do nothing.
void DiceThrowMiniGame::ScheduleExit() {
    scene().System<engine::TimerScheduler>().Schedule(
        ExitDelay,
        [self = engine::Handle<DiceThrowMiniGame>(this)] {
            if (self) self->ExitMinigame();
        },
        this);
}

void DiceThrowMiniGame::ExitMinigame() {
    if (exited_) return;
    exited_ = true;
    isActive_ = false;
    if (tutorialDragDropWidget) tutorialDragDropWidget->SetActive(false);
    MainPlayerController* player = _mainPlayerController.Get();
    // Without a follower there is no road to compare, and the stage changes anyway.
    const RunnerFollowerBase* follower = player ? player->runnerFollower.Get() : nullptr;
    // A player who has already run past the mini-game's road keeps the stage of the road it is on.
    if (player && (!follower || follower->ActiveRoad() == road.Get()))
        player->ChangeStageMode(GameplayStage::Runner);
}
