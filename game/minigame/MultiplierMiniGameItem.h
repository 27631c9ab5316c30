#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "game/minigame/OperationType.h"
#include "game/runner/MiniGameItemBase.h"

class DiceMiniGameItem;

// A token knocked free of a year item: collected on the road, it lies on a boost area of the dice
// mini-game and adds to or multiplies the value of the die resting on it.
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
    }

    const std::vector<engine::Handle<DiceMiniGameItem>>& Dices() const { return dices_; }

    void Prepare(float tokenValue, OperationType tokenOperation);
    void SetTexts();
    void OnCollectFromMiniGame();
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
    std::vector<engine::Handle<DiceMiniGameItem>> dices_;
};
