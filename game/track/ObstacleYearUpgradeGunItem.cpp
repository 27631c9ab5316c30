/*
 * Runs the year item's total health, its number and stem, and its two one-time releases, while
 * SpreadDices owns the lines. OnInitialize has the lines built first and then shares the health
 * out among them. A shot enters at OnHit, which lowers the total and passes the same amount to
 * SpreadDices::Hit; as lines break, that class calls back into DropMoney and MultiplierCollected.
 */
#include "game/track/ObstacleYearUpgradeGunItem.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/support/TweenUtilities.h"

void ObstacleYearUpgradeGunItem::OnInitialize() {
    SpreadDices* lines = spreadDices.Get();
    if (!lines) {
        engine::LogError("Year item \"", gameObject().Path(), "\" has no dice lines; it cannot be broken");
        return;
    }
    moneyDropLine = std::clamp(moneyDropLine, 1, std::max(lines->lineCount, 1));
    _moneyAmount = GameConfigs::Current().YearUpgradeObstacleMoneyAmount;
    // This must come before SetHealths, which needs the unit total and the per-line arrays filled
    // here.
    lines->Initialize(*this);
    SetHealths();
    SetStemScale();
}

void ObstacleYearUpgradeGunItem::SetHealths() {
    SpreadDices& lines = *spreadDices;
    // Health is shared by units, a line of kind k holding k + 1 of them. With the default fields
    // the ten lines have kinds 0,0,0,0,0,1,1,1,2,2, which makes 17 units; a total of 17 gives 1
    // per unit and lines of 1, 2 or 3 health.
    healthForUnit_ = lines.TotalUnits() > 0 ? totalHealth / float(lines.TotalUnits()) : 0.f;
    for (size_t i = 0; i < lines.LineHealths().size(); ++i)
        lines.LineHealths()[i] = healthForUnit_ * float(lines.LineDiceIndexes()[i] + 1);
    ShowHealth();
}

void ObstacleYearUpgradeGunItem::SetStemScale() {
    const SpreadDices& lines = *spreadDices;
    if (engine::Transform* back = stemBack.Get()) {
        const float side = lines.lineScale * stemBackScaleMutiplier;
        back->SetLocalScale(
            {side, side, lines.lineScale * lines.diceScale * lines.lineDistance * float(lines.lineCount)});
    }
    if (engine::Transform* front = stemFront.Get())
        front->SetLocalScale(engine::Vec3(stemFrontScaleMutiplier * lines.lineScale));
}

void ObstacleYearUpgradeGunItem::ShowHealth() {
    if (engine::WorldText* text = totalHealthText.Get()) text->text = engine::ToString(totalHealth, 2);
}

void ObstacleYearUpgradeGunItem::OnHit(float value) {
    // Capped first, so an oversized shot leaves the total at exactly 0 and the check below ends
    // the item.
    value = std::min(value, totalHealth);
    totalHealth -= value;
    ShowHealth();
    if (SpreadDices* lines = spreadDices.Get()) lines->Hit(value);
    if (totalHealth > 0.f) return;
    if (engine::Collider* collider = interactionCollider.Get()) collider->SetEnabled(false);
    if (engine::WorldText* text = totalHealthText.Get()) text->SetEnabled(false);
}

float ObstacleYearUpgradeGunItem::MultiplierLineDistance() const {
    const SpreadDices* lines = spreadDices.Get();
    // Uses the same spacing as SpreadDices::BuildLine: 0.6 * 1 * 5 = 3 with the defaults.
    return lines ? lines->lineDistance * lines->lineScale * static_cast<float>(multipilierLine) : 0.f;
}

void ObstacleYearUpgradeGunItem::MultiplierCollected() {
    if (_multiplierDropped) return;
    // Set before raising, so a listener that leads back here cannot release the token twice.
    _multiplierDropped = true;
    const SpreadDices* lines = spreadDices.Get();
    const engine::GameObject* line = lines ? lines->Line(multipilierLine) : nullptr;
    OnMultiplierReleased.Raise(line ? line->transform().Position() : transform().Position());
}

void ObstacleYearUpgradeGunItem::DropMoney() {
    PreEndingRoadCollectable* money = moneyObject.Get();
    // With no stack assigned the flag stays false, and MoneyDropped() keeps saying so.
    if (_moneyDropped || !money) return;
    _moneyDropped = true;
    engine::Transform& stack = money->transform();
    money->gameObject().SetActive(true);
    // The stack becomes a sibling of the column, so it no longer moves or scales with it.
    stack.SetParent(transform().Parent(), true);
    money->Initialize(_moneyAmount);
    money->SetActiveState(true);
    ::RunnerLevelObjectTransform* placement = RunnerLevelObjectTransform();
    // Lands on the side away from the column's road offset: -1.5 gives +2, while a zero or
    // positive offset, or no placement, gives -2.
    const float side = placement && placement->roadOffset < 0.f ? 2.f : -2.f;
    const engine::Vec3 target(side, 0.f, transform().Position().z + 5.f);
    engine::Sequence appear = engine::Tweens::NewSequence(&scene());
    appear.Append(engine::Tweens::Jump(stack, target, 4.f, 1, 0.5f))
        .Join(TweenUtilities::DoAppear(stack, 1.f, 0.4f))
        .SetLink(money->gameObject());
}
