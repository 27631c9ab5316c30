/*
 * Keeps a queue of dice that mirrors the slots of the gun model in use. Initialize fills the slots
 * and then listens to the player and its gun: a shot rotates the queue and writes the fired value
 * into the projectile, a stat change raises weak dice, and a model swap detaches the dice and
 * seats them on the new slots. A collected dice joins the queue or competes with the weakest one.
 * Handles of destroyed dice can linger in the queue, so the code filters or drops them before
 * relying on positions.
 */
#include "game/player/PlayerDiceManager.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "game/player/GunDataVisual.h"
#include "game/player/MainPlayerController.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileThrower.h"
#include "game/support/TweenUtilities.h"
#include "game/track/ObstacleDice.h"

// Skips destroyed dice, so positions in the result can differ from those in _dices.
std::vector<DiceObject*> PlayerDiceManager::Dices() const {
    std::vector<DiceObject*> out;
    for (const auto& handle : _dices)
        if (DiceObject* dice = handle.Get()) out.push_back(dice);
    return out;
}

void PlayerDiceManager::Initialize(MainPlayerController& mainPlayerController) {
    _dices.clear();
    _mainPlayerController = &mainPlayerController;
    _projectileThrower = mainPlayerController.projectileThrower.Get();
    ProjectileThrower* gun = _projectileThrower.Get();
    if (!gun || !gun->IsInitialized()) {
        engine::LogError("\"", gameObject().Path(), "\": the player's gun is missing; no dice ride on it");
        return;
    }
    // The dice take the Power value of this moment. Later changes reach them through the stat
    // subscription below, and the gun model must already exist or no dice are made.
    CreateGunDices();
    gun->OnShoot.Subscribe(this, &PlayerDiceManager::OnShoot_SwitchActiveDices);
    gun->Stats().OnStatChanged.Subscribe(this, &PlayerDiceManager::Stats_OnStatChanged);
    mainPlayerController.OnBeforeActiveGunVisualChanged.Subscribe(
        this, &PlayerDiceManager::MainPlayerController_OnBeforeActiveGunVisualChanged);
    mainPlayerController.OnAfterActiveGunVisualChanged.Subscribe(
        this, &PlayerDiceManager::TransferActiveDicesToNewActiveGun);
    mainPlayerController.OnCollectDice.Subscribe(this, &PlayerDiceManager::OnCollect_CheckNewDiceForReplace);
    isInitialized_ = true;
}

DiceObject* PlayerDiceManager::CreateGunDice(engine::Transform& slot, int value) {
    engine::GameObject* object =
        engine::TemplateLibrary::Default().Instantiate(gunDiceTemplate, scene(), &slot);
    DiceObject* dice = object ? object->GetComponent<DiceObject>() : nullptr;
    if (!dice) {
        engine::LogError("\"", gameObject().Path(), "\": gun dice template \"", gunDiceTemplate.name,
                         "\" gives no DiceObject");
        // An object without a DiceObject would otherwise stay on the slot with nothing in the
        // queue referring to it.
        if (object) scene().Destroy(object);
        return nullptr;
    }
    object->transform().SetLocalPosition(engine::math::Zero);
    object->transform().SetRotation(engine::math::Identity);
    dice->Initialize(value, false);
    dice->CreateDice(object->transform());
    return dice;
}

void PlayerDiceManager::CreateGunDices() {
    MainPlayerController* player = _mainPlayerController.Get();
    ProjectileThrower* gun = _projectileThrower.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    if (!visual || !gun) return;
    const int value = gun->Stats().Power().FinalValueFloored();
    for (int i = 0; i < visual->SlotCount(); ++i) {
        engine::Transform* slot = visual->GetSlotTransformFromIndex(i);
        if (!slot) continue;
        if (DiceObject* dice = CreateGunDice(*slot, value)) {
            dice->gameObject().SetName(std::to_string(i));
            _dices.emplace_back(dice);
        }
    }
    if (DiceObject* front = _dices.empty() ? nullptr : _dices.front().Get())
        visual->SetGunIndicatorValueText(front->CurrentDiceValue());
}

// Runs for whichever stat the gun reports. If Power is unchanged, dice already at or above it keep
// their values.
void PlayerDiceManager::Stats_OnStatChanged(const GameplayElementStat&) {
    if (ProjectileThrower* gun = _projectileThrower.Get())
        TryUpdateDiceValues(gun->Stats().Power().FinalValueFloored());
}

void PlayerDiceManager::TryUpdateDiceValues(int newPowerValue) {
    // Power is a floor, not a new value: with power 4, dice of 3, 5 and 4 become 4, 5 and 4.
    for (DiceObject* dice : Dices())
        if (dice->CurrentDiceValue() < newPowerValue) dice->SetDiceValue(newPowerValue);
    MainPlayerController* player = _mainPlayerController.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    if (visual && !_dices.empty() && _dices.front())
        visual->SetGunIndicatorValueText(_dices.front()->CurrentDiceValue());
}

void PlayerDiceManager::OnShoot_SwitchActiveDices(Projectile& projectile) {
    MainPlayerController* player = _mainPlayerController.Get();
    ProjectileThrower* gun = _projectileThrower.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    // Dead handles must go before the rotation, because the code below dereferences every element
    // unchecked.
    std::erase_if(_dices, [](const auto& handle) { return !handle; });
    if (!gun || !visual || _dices.empty()) return;
    // Used as a length of time: a value of 0.4 gives moves lasting 0.3.
    const float duration = gun->Stats().ShotPerSecond() * 0.75f;
    // Moves the front dice to the back and the others one place forward: 5, 3, 4 becomes 3, 4, 5.
    // The 5 is the value this shot fires.
    std::rotate(_dices.begin(), _dices.begin() + 1, _dices.end());
    for (size_t i = 0; i < _dices.size(); ++i) {
        DiceObject& dice = *_dices[i];
        // A model with fewer slots than dice seats the extra dice on its last slot.
        engine::Transform* slot = visual->GetSlotTransformFromIndex(static_cast<int>(i));
        if (!slot) continue;
        engine::Transform& t = dice.transform();
        // Reparented before the tween starts, because both kinds of move aim at local zero, which
        // must already mean the new slot's origin.
        t.SetParent(slot, true);
        const int64_t id = static_cast<int64_t>(dice.gameObject().InstanceId());
        // A move from the previous shot may still be running under this id. Left alive, it would
        // drive the same transform as the new one.
        engine::Tweens::KillById(id);
        // After the rotation the last element is the dice just fired. It jumps to its slot while
        // the others slide.
        const bool fired = i + 1 == _dices.size();
        auto move = fired ? engine::Tweens::LocalJump(t, engine::math::Zero, 2.f, 1, duration)
                          : engine::Tweens::LocalMove(t, engine::math::Zero, duration);
        move.SetId(id).SetLink(dice.gameObject());
    }
    visual->SetGunIndicatorValueText(_dices.front()->CurrentDiceValue());
    // The indicator shows the dice that fires next, while the projectile gets the value of the one
    // now at the back.
    projectile.SetProjectileValue(static_cast<float>(_dices.back()->CurrentDiceValue()));
}

void PlayerDiceManager::MainPlayerController_OnBeforeActiveGunVisualChanged() {
    // Off the old model first, so they survive its removal.
    for (DiceObject* dice : Dices()) dice->transform().SetParent(nullptr, true);
}

// Seats the live dice in queue order, so the firing order survives the swap. Each is placed at
// once, without a tween, and the new model's indicator is filled from the front dice.
void PlayerDiceManager::TransferActiveDicesToNewActiveGun() {
    MainPlayerController* player = _mainPlayerController.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    if (!visual) return;
    const std::vector<DiceObject*> dices = Dices();
    for (size_t i = 0; i < dices.size(); ++i) {
        engine::Transform* slot = visual->GetSlotTransformFromIndex(static_cast<int>(i));
        if (!slot) continue;
        engine::Transform& t = dices[i]->transform();
        // The dice keep their own size (the template's), which is what sits on a slot.
        t.SetParent(slot, false);
        t.SetLocalRotation(engine::math::Identity);
        t.SetPosition(slot->Position());
    }
    if (!dices.empty()) visual->SetGunIndicatorValueText(dices.front()->CurrentDiceValue());
}

void PlayerDiceManager::OnCollect_CheckNewDiceForReplace(ObstacleDice* obstacleDice) {
    if (!obstacleDice) return;
    // Once only: the obstacle cannot be collected again.
    if (engine::Collider* collider = obstacleDice->InteractionCollider.Get()) collider->SetEnabled(false);
    MainPlayerController* player = _mainPlayerController.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    if (!visual) return;
    // Leaves only live dice, so the size is both the number of seated dice and the index of the
    // next free slot. With two dice on a three-slot model, the new one goes to index 2.
    std::erase_if(_dices, [](const auto& handle) { return !handle; });
    if (static_cast<int>(_dices.size()) < visual->SlotCount())
        CreateDiceFromRunner(*obstacleDice, static_cast<int>(_dices.size()));
    else
        TrySwapCollectedDice(*obstacleDice);
}

void PlayerDiceManager::CreateDiceFromRunner(ObstacleDice& obstacleDice, int index) {
    MainPlayerController* player = _mainPlayerController.Get();
    GunDataVisual* visual = player ? player->ActiveGunVisual() : nullptr;
    engine::Transform* slot = visual ? visual->GetSlotTransformFromIndex(index) : nullptr;
    // Checked before anything is built, so a missing slot leaves the queue unchanged.
    if (!slot) return;
    DiceObject* dice = CreateGunDice(*slot, obstacleDice.diceStartValue);
    if (!dice) return;
    dice->gameObject().SetName("newDiceFromRunner");
    obstacleDice.JumpToGun(*dice, false);
    _dices.emplace_back(dice);
    // The indicator follows the front dice, so a new one at the back matters only when the queue
    // was empty.
    if (_dices.size() == 1) visual->SetGunIndicatorValueText(dice->CurrentDiceValue());
}

void PlayerDiceManager::TrySwapCollectedDice(ObstacleDice& obstacleDice) {
    DiceObject* weakest = nullptr;
    // The strict comparison keeps the earliest of equal dice. With 4, 2, 2 on the gun, a collected
    // 3 turns the first 2 into a 3, while a collected 2 replaces nothing. The dice keeps its place
    // in the queue.
    for (DiceObject* dice : Dices())
        if (!weakest || dice->CurrentDiceValue() < weakest->CurrentDiceValue()) weakest = dice;
    const DiceObject* collected = obstacleDice.diceObject();
    // A collected obstacle without a dice object still competes, with its configured start value.
    const int value = collected ? collected->CurrentDiceValue() : obstacleDice.diceStartValue;
    if (weakest && weakest->CurrentDiceValue() < value) {
        weakest->SetDiceValue(value);
        obstacleDice.JumpToGun(*weakest, true);
        return;
    }
    // Not better than any dice on the gun: it vanishes on the road.
    TweenUtilities::DoDisappear(obstacleDice.transform(), 0.4f);
}
