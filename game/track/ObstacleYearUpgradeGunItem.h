#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/WorldText.h"
#include "game/ending/PreEndingRoadCollectable.h"
#include "game/track/ObstacleBase.h"
#include "game/track/SpreadDices.h"

// A column of dice lines with a total health: shots break it line by line, each broken line pays
// gun-evolution points for the run, breaking far enough drops a money stack and knocks a mini-game
// token free. Touching it does nothing to the player.
class ObstacleYearUpgradeGunItem final : public ObstacleBase {
public:
    engine::Handle<SpreadDices> spreadDices;
    engine::Handle<engine::WorldText> totalHealthText;
    engine::Handle<engine::Collider> interactionCollider;
    engine::Handle<engine::Transform> stemBack;
    engine::Handle<engine::Transform> stemFront;
    engine::Handle<PreEndingRoadCollectable> moneyObject;
    int moneyDropLine = 3;
    // The line whose breaking knocks the held mini-game token free.
    int multipilierLine = 5;
    float totalHealth = 17.f;
    float stemFrontScaleMutiplier = 1.f;
    float stemBackScaleMutiplier = 0.3f;

    template <class V>
    void Reflect(V& v) {
        v("spreadDices", spreadDices);
        v("totalHealthText", totalHealthText);
        v("interactionCollider", interactionCollider);
        v("stemBack", stemBack);
        v("stemFront", stemFront);
        v("moneyObject", moneyObject);
        v("moneyDropLine", moneyDropLine);
        v("multipilierLine", multipilierLine);
        v("totalHealth", totalHealth);
        v("stemFrontScaleMutiplier", stemFrontScaleMutiplier);
        v("stemBackScaleMutiplier", stemBackScaleMutiplier);
    }

    ::MovementType MovementType() const override { return ::MovementType::None; }
    float HealthForUnit() const { return healthForUnit_; }
    bool MoneyDropped() const { return _moneyDropped; }
    bool MultiplierDropped() const { return _multiplierDropped; }
    // Where along the column, from its own start, the token waits to be knocked free.
    float MultiplierLineDistance() const;

    // A projectile's number, truncated toward zero; never more than the health left.
    void OnHit(float value);
    void SetHealths();
    void SetStemScale();
    // Once: the money stack jumps out beside the column.
    void DropMoney();
    // Once, when the multiplier line breaks: raises OnMultiplierReleased with the line's position.
    void MultiplierCollected();

    // The token the column holds listens here; the track knows nothing of mini-games.
    engine::Event<const engine::Vec3&> OnMultiplierReleased;

protected:
    void OnInitialize() override;

private:
    void ShowHealth();

    float healthForUnit_ = 0.f;
    float _moneyAmount = 0.f;
    bool _moneyDropped = false;
    bool _multiplierDropped = false;
};
