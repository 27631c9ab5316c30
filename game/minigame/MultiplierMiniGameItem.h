#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/minigame/OperationType.h"
#include "game/runner/MiniGameItemBase.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"

class DiceMiniGameItem;

// A token knocked free of a year item: collected on the road, it lies on a boost area of the dice
// mini-game and adds to or multiplies the value of the die resting on it. It waits inside its year
// item's column, at the item's multiplier line, until that line breaks.
class MultiplierMiniGameItem final : public MiniGameItemBase {
public:
    engine::Color multiplyMaterial = engine::Color(0.85f, 0.3f, 0.85f, 1.f);
    engine::Color addMaterial = engine::Color(0.25f, 0.7f, 0.95f, 1.f);
    engine::Handle<engine::MeshRenderer> meshRenderer;
    engine::Handle<engine::WorldText> valueText;
    engine::Handle<engine::Rigidbody> multiplierRigidbody;
    engine::Handle<engine::GameObject> visualObject;
    engine::Handle<engine::Collider> collider;
    float value = 2.f;
    OperationType operationType = OperationType::Multiply;
    // Knocked free of its year item; only then can it be collected.
    bool looted = false;
    // The mark drawn on the area the token lies on.
    engine::Handle<engine::GameObject> spriteRenderer;
    // The year item holding the token; levels name it as a path from the level root.
    engine::Handle<ObstacleYearUpgradeGunItem> yearItem;
    std::string yearItemPath;

    template <class V>
    void Reflect(V& v) {
        MiniGameItemBase::Reflect(v);
        v("multiplyMaterial", multiplyMaterial);
        v("addMaterial", addMaterial);
        v("meshRenderer", meshRenderer);
        v("valueText", valueText);
        v("multiplierRigidbody", multiplierRigidbody);
        v("visualObject", visualObject);
        v("collider", collider);
        v("value", value);
        v("operationType", operationType);
        v("looted", looted);
        v("spriteRenderer", spriteRenderer);
        v("yearItem", yearItem);
        v("yearItemPath", yearItemPath);
    }

    const std::vector<engine::Handle<DiceMiniGameItem>>& Dices() const { return dices_; }

    void Prepare(float tokenValue, OperationType tokenOperation);
    void SetTexts();
    void OnCollectFromMiniGame();
    // Knocked free: the token flies out of the column and may now be collected.
    void YearItem_OnMultiplierReleased(const engine::Vec3& linePosition);
    void AddDiceToList(DiceMiniGameItem& dice);
    void RemoveDiceFromList(DiceMiniGameItem& dice);
    // The die nearest the token when two or more rest on it, the first listed winning ties.
    DiceMiniGameItem* GetClosestDice() const;
    // A die's value with this token applied, and undone.
    float Apply(float diceValue) const;
    float Undo(float diceValue) const;

protected:
    void OnInitialize() override;
    void OnProgressChanged(float) override {}

private:
    ObstacleYearUpgradeGunItem* FindYearItem();

    std::vector<engine::Handle<DiceMiniGameItem>> dices_;
    engine::Quat visualRotation_{engine::math::Identity};
};
