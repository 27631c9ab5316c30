/*
 * Builds a column of dice lines and breaks it from index 0 upward. Initialize picks a kind for
 * each line, counts the units and creates the objects; the owner then writes the line healths,
 * which must happen before the first Hit. Hit carries leftover damage from one line to the next,
 * and Spread handles a broken line: it notifies the owner, throws the dice and pays the year
 * points. The current line index only moves forward until Initialize runs again.
 */
#include "game/track/SpreadDices.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameConfigs.h"
#include "game/core/IRunYearProgress.h"
#include "game/support/GenericUtilities.h"
#include "game/support/TweenUtilities.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"

// Null for an index outside the built lines, so callers test the result.
engine::GameObject* SpreadDices::Line(int index) const {
    return index >= 0 && index < static_cast<int>(allLines_.size()) ? allLines_[size_t(index)].Get()
                                                                    : nullptr;
}

void SpreadDices::Initialize(ObstacleYearUpgradeGunItem& obstacleYearUpgradeGunItem) {
    _obstacleYearUpgradeGunItem = &obstacleYearUpgradeGunItem;
    totalUnits_ = 0;
    currentLine_ = 0;
    // Sized before the loop below, because SetDiceForLine stores a kind only for an index that
    // already exists. Healths stay 0 until the owner's SetHealths fills them.
    lineDiceIndexes_.assign(size_t(std::max(lineCount, 0)), 0);
    lineHealths_.assign(size_t(std::max(lineCount, 0)), 0.f);
    allLines_.clear();
    for (int i = 0; i < lineCount; ++i) BuildLine(i, SetDiceForLine(i));
    isInitialized_ = true;
}

int SpreadDices::SetDiceForLine(int lineIndex) {
    const float at = static_cast<float>(lineIndex);
    const int kind = at <= density.x * float(lineCount) ? 0 : at <= density.y * float(lineCount) ? 1 : 2;
    if (lineIndex >= 0 && lineIndex < static_cast<int>(lineDiceIndexes_.size()))
        lineDiceIndexes_[size_t(lineIndex)] = kind;
    // Adds on every call, so a second call for the same line would count its units twice and thin
    // out the health per unit.
    totalUnits_ += kind + 1;
    return kind;
}

void SpreadDices::BuildLine(int lineIndex, int kind) {
    engine::Transform* parent = lineParent ? lineParent.Get() : &transform();
    engine::GameObject* line = scene().CreateGameObject("Line" + std::to_string(lineIndex));
    line->transform().SetParent(parent, false);
    line->transform().SetLocalPosition({0.f, lineYposition, float(lineIndex) * lineDistance * lineScale});
    line->transform().SetLocalScale(engine::Vec3(lineScale));
    allLines_.emplace_back(line);
    if (diceTemplates.empty()) return;
    // A kind beyond the list falls back to the last template.
    const engine::TemplateRef& dice = diceTemplates[std::min<size_t>(size_t(kind), diceTemplates.size() - 1)];
    for (int k = 0; k < lineDiceCount; ++k) {
        engine::GameObject* d =
            engine::TemplateLibrary::Default().Instantiate(dice, scene(), &line->transform());
        if (!d) continue;
        // Centres the row on the line: three dice of scale 0.5 sit at -0.55, 0 and 0.55.
        const float x = (float(k) - float(lineDiceCount - 1) * 0.5f) * diceScale * 1.1f;
        d->transform().SetLocalPosition({x, 0.f, 0.f});
        d->transform().SetLocalScale(engine::Vec3(diceScale));
        if (addRandomRotation)
            d->transform().SetLocalRotation(
                engine::math::Euler(0.f, engine::Random::Global().Range(-25.f, 25.f), 0.f));
    }
}

void SpreadDices::Hit(float value) {
    if (value <= 0.f || currentLine_ >= lineCount) return;
    while (currentLine_ < lineCount) {
        const int line = currentLine_;
        const float health = lineHealths_[size_t(line)];
        // A sliver of health under a half is not worth keeping the line for.
        if (health - value >= 0.5f) {
            lineHealths_[size_t(line)] = health - value;
            if (engine::GameObject* object = Line(line))
                TweenUtilities::DoPositiveFeedbackWithSize(object->transform(), 0.4f);
            return;
        }
        // Advanced before Spread runs its callbacks, so they already see this line as passed.
        currentLine_ = line + 1;
        lineHealths_[size_t(line)] = 0.f;
        Spread(line);
        value -= health;
        if (value <= 0.f) return;
    }
}

void SpreadDices::Spread(int lineIndex) {
    ObstacleYearUpgradeGunItem* item = _obstacleYearUpgradeGunItem.Get();
    // Later lines pass these tests as well; the owner's flags keep each release to one time.
    // Indexes start at 0, so a value of 3 means the fourth line.
    if (item && lineIndex >= item->moneyDropLine) item->DropMoney();
    if (item && lineIndex >= item->multipilierLine) item->MultiplierCollected();
    engine::GameObject* line = Line(lineIndex);
    if (line) {
        for (engine::Rigidbody* body : line->GetComponentsInChildren<engine::Rigidbody>()) {
            // A kinematic body ignores forces, so it has to be released before the explosion.
            body->SetIsKinematic(false);
            body->AddExplosionForce(explodeForce, line->transform().Position(), radius, 1.f);
        }
    }
    const GameConfigs& configs = GameConfigs::Current();
    // The continued table: a short remote array never reads past its end.
    const int kind = lineDiceIndexes_[size_t(lineIndex)];
    const int points = engine::math::RoundToEvenInt(
        GenericUtilities::GetContinousData(configs.ExplodingDiceMultipliers, kind) *
        configs.ExplodingDiceUpgradeYearPointMultiplier);
    if (IRunYearProgress* gameplay = scene().FindObjectOfType<IRunYearProgress>()) {
        gameplay->IncreaseCollectedYearsInLevel(points);
        if (line) gameplay->SpreadedObjectsToYearPanel(line->transform());
    }
}
