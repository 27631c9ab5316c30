#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/track/DiceObject.h"
#include "game/track/ObstacleBase.h"

// A big dice on the road with a progress bar: shots fill the bar, a full bar raises the dice by
// one, and the player touching it takes the dice onto the gun.
class ObstacleDice final : public ObstacleBase {
public:
    static constexpr const char* firstfillTweenID = "firstFilltween";
    static constexpr const char* secondfillTweenID = "secondFilltween";

    engine::TemplateRef obstacleDiceObjectTemplate{"dice/ObstacleDiceObject"};
    engine::Handle<engine::Transform> diceParent;
    // The bar's filling part: its local x scale is the fill, 0 .. 1.
    engine::Handle<engine::Transform> fillImage;
    engine::Handle<engine::Collider> InteractionCollider;
    int diceStartValue = 1;

    template <class V>
    void Reflect(V& v) {
        v("obstacleDiceObjectTemplate", obstacleDiceObjectTemplate);
        v("diceParent", diceParent);
        v("fillImage", fillImage);
        v("InteractionCollider", InteractionCollider);
        v("diceStartValue", diceStartValue, engine::FieldMarks::Ranged(0.f, 20.f));
    }

    ::MovementType MovementType() const override { return ::MovementType::None; }
    DiceObject* diceObject() const { return diceObject_.Get(); }
    float TargetProgressValue() const { return targetProgressValue_; }
    float ProgressValue() const { return progressValue_; }
    float FillAmount() const { return fillAmount_; }

    // A projectile's number, truncated: progress toward the next value, at most one value per hit.
    void OnHit(int hitPowerValue);
    // Collected: flies onto the gun dice `parentDice` and goes.
    void JumpToGun(DiceObject& parentDice, bool isReplace);

protected:
    void OnInitialize() override;

private:
    void SetFill(float fill);
    float TargetFor(int value) const;
    std::string TweenId(const char* id) const;

    float targetProgressValue_ = 0.f;
    float progressValue_ = 0.f;
    float fillAmount_ = 0.f;
    engine::Handle<DiceObject> diceObject_;
};
