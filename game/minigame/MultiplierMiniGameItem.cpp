/*
 * Ties a token to the year item holding it, frees it on that item's release, and does the
 * arithmetic on a die's value. Initialisation finds the holder, moves the token into its column
 * and subscribes to the release event; the handler marks the token looted and hands its body to
 * physics. Collection stops the physics again and lays the visual flat. The list of resting dice
 * is filled and emptied through the add and remove calls, and the closest-die search reads it.
 */
#include "game/minigame/MultiplierMiniGameItem.h"

#include <algorithm>
#include <limits>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"

namespace {
constexpr float LayFlatDuration = 0.5f;
constexpr float ReleaseForce = 500.f;
constexpr float ReleaseRadius = 1.f;
}  // namespace

// A handle already set, or an empty path, returns at once without logging. Otherwise the path is
// searched from the level root and a hit is kept in yearItem, so later calls skip the search.
ObstacleYearUpgradeGunItem* MultiplierMiniGameItem::FindYearItem() {
    if (yearItem || yearItemPath.empty()) return yearItem.Get();
    ::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform();
    const RunnerLevel* level = placement ? placement->ParentRunnerLevel() : nullptr;
    const engine::Transform* found = level ? level->transform().Find(yearItemPath) : nullptr;
    yearItem = found ? found->gameObject().GetComponent<ObstacleYearUpgradeGunItem>() : nullptr;
    // Reached when there is no placement or level, when the path finds nothing, and when the
    // object found lacks the component.
    if (!yearItem)
        engine::LogError("Multiplier token \"", gameObject().Path(), "\": yearItemPath \"", yearItemPath,
                         "\" names no year item in the level; the token is never knocked free");
    return yearItem.Get();
}

void MultiplierMiniGameItem::OnInitialize() {
    Prepare(value, operationType);
    // Taken before a release can tumble the visual; OnCollectFromMiniGame restores this rotation.
    if (const engine::GameObject* visual = visualObject.Get())
        visualRotation_ = visual->transform().LocalRotation();
    ObstacleYearUpgradeGunItem* holder = FindYearItem();
    if (!holder) return;
    ::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform();
    if (const ::RunnerLevelObjectTransform* column = holder->RunnerLevelObjectTransform();
        placement && column) {
        // A column at road distance 40 with its multiplier line at 3 puts the token at 43.
        placement->roadDistance = column->roadDistance + holder->MultiplierLineDistance();
        placement->roadOffset = column->roadOffset;
        placement->UpdateTransform();
    }
    holder->OnMultiplierReleased.Subscribe(this, &MultiplierMiniGameItem::YearItem_OnMultiplierReleased);
}

void MultiplierMiniGameItem::YearItem_OnMultiplierReleased(const engine::Vec3& linePosition) {
    if (looted) return;
    // Set before the body is looked up, so a token without a rigidbody still becomes collectable.
    // It also makes a second release do nothing.
    looted = true;
    engine::Rigidbody* body = multiplierRigidbody.Get();
    if (!body) return;
    // Must come before the explosion, as forces do not move a kinematic body.
    body->SetIsKinematic(false);
    body->AddExplosionForce(ReleaseForce, linePosition, ReleaseRadius);
}

void MultiplierMiniGameItem::Prepare(float tokenValue, OperationType tokenOperation) {
    value = tokenValue;
    operationType = tokenOperation;
    // A multiplier of 0 would wipe a die and could never be undone.
    if (operationType == OperationType::Multiply && value == 0.f) {
        engine::LogError("Multiplier token \"", gameObject().Path(), "\": a multiplier of 0; 1 is used");
        // With 1, Apply and Undo both hand the die's value back unchanged.
        value = 1.f;
    }
    if (engine::MeshRenderer* mesh = meshRenderer.Get())
        mesh->GetMaterial().SetColor(operationType == OperationType::Add ? addMaterial : multiplyMaterial);
    // Comes last so that the label shows the corrected value.
    SetTexts();
}

void MultiplierMiniGameItem::SetTexts() {
    engine::WorldText* text = valueText.Get();
    if (!text) return;
    const std::string number = engine::ToString(value);
    text->SetText(operationType == OperationType::Add ? "+" + number : number + "X");
}

void MultiplierMiniGameItem::OnCollectFromMiniGame() {
    // Physics must let go first, or it would go on moving the token while it is being laid out.
    if (engine::Rigidbody* body = multiplierRigidbody.Get()) body->SetIsKinematic(true);
    engine::GameObject* visual = visualObject.Get();
    if (!visual) return;
    // Back from wherever it tumbled to, standing as it was made, then laid flat.
    engine::Transform& t = visual->transform();
    t.SetLocalPosition(engine::math::Zero);
    t.SetLocalRotation(visualRotation_);
    // The quarter turn is added to the current rotation, so it ends flat only because the starting
    // rotation was restored just before.
    engine::Tweens::RotateAdd(t, engine::math::Right, 90.f, LayFlatDuration, engine::Space::Self).SetLink(t);
}

void MultiplierMiniGameItem::AddDiceToList(DiceMiniGameItem& dice) {
    const engine::Handle<DiceMiniGameItem> handle = &dice;
    // A die reported twice is listed once; a duplicate would make a single die pass the two-dice
    // test in GetClosestDice.
    if (std::find(dices_.begin(), dices_.end(), handle) == dices_.end()) dices_.push_back(handle);
}

void MultiplierMiniGameItem::RemoveDiceFromList(DiceMiniGameItem& dice) {
    std::erase(dices_, engine::Handle<DiceMiniGameItem>(&dice));
}

// A single resting die also gives null, so callers must read that case from Dices(). Handles that
// no longer resolve are skipped.
DiceMiniGameItem* MultiplierMiniGameItem::GetClosestDice() const {
    if (dices_.size() < 2) return nullptr;
    DiceMiniGameItem* closest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    const engine::Vec3 here = transform().Position();
    for (const auto& handle : dices_) {
        DiceMiniGameItem* dice = handle.Get();
        if (!dice) continue;
        const float distance = glm::distance(here, dice->DicePosition());
        if (distance < best) {
            best = distance;
            closest = dice;
        }
    }
    return closest;
}

float MultiplierMiniGameItem::Apply(float diceValue) const {
    return operationType == OperationType::Add ? value + diceValue : value * diceValue;
}

// Reverses Apply only while value and operationType are unchanged since. With a multiplier of 2, a
// die of 3 becomes 6 and 6 / 2 gives 3 again; the division is why Prepare replaces a 0.
float MultiplierMiniGameItem::Undo(float diceValue) const {
    return operationType == OperationType::Add ? diceValue - value : diceValue / value;
}
