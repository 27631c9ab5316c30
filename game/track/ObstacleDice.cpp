/*
 * Lets shots level up a dice on the road and lets the player collect it. OnInitialize spawns the
 * dice and sets the first target; OnHit adds progress toward that target, moves the bar and raises
 * the dice when the target is met. JumpToGun then flies the whole obstacle onto the gun's dice and
 * destroys it.
 */
#include "game/track/ObstacleDice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameConfigs.h"
#include "game/support/GenericUtilities.h"

float ObstacleDice::TargetFor(int value) const {
    return GenericUtilities::GetContinousData(GameConfigs::Current().ObstacleDiceUpgradeValues, value);
}

// Per obstacle, so one dice's hit never cuts short another one's bar.
std::string ObstacleDice::TweenId(const char* id) const {
    return id + std::to_string(gameObject().InstanceId());
}

void ObstacleDice::SetFill(float fill) {
    // The amount is kept even without a bar, so progress and tweens work the same when nothing is
    // drawn.
    fillAmount_ = fill;
    if (engine::Transform* bar = fillImage.Get()) {
        engine::Vec3 scale = bar->LocalScale();
        scale.x = fill;
        bar->SetLocalScale(scale);
    }
}

void ObstacleDice::OnInitialize() {
    targetProgressValue_ = TargetFor(diceStartValue);
    engine::Transform* parent = diceParent.Get();
    engine::GameObject* object =
        parent ? engine::TemplateLibrary::Default().Instantiate(obstacleDiceObjectTemplate, scene(), parent)
               : nullptr;
    DiceObject* dice = object ? object->GetComponent<DiceObject>() : nullptr;
    // Without a dice the obstacle still takes hits and fills its bar; only the dice calls are left
    // out.
    if (!dice) {
        engine::LogError("Dice obstacle \"", gameObject().Path(), "\" has no dice to show");
    } else {
        object->transform().SetLocalPosition(engine::math::Zero);
        dice->Initialize(diceStartValue, true);
        dice->CreateDice(object->transform());
        dice->SetDiceValue(diceStartValue);
        diceObject_ = dice;
    }
    progressValue_ = 0.f;
    SetFill(0.f);
}

void ObstacleDice::OnHit(int hitPowerValue) {
    // Both running tweens are finished without callbacks, so the reset to 0 from an earlier
    // level-up cannot empty the bar during this hit.
    engine::Tweens::CompleteById(TweenId(secondfillTweenID), engine::CompleteCallbacks::None);
    engine::Tweens::CompleteById(TweenId(firstfillTweenID), engine::CompleteCallbacks::None);
    progressValue_ += static_cast<float>(hitPowerValue);
    const engine::Handle<ObstacleDice> self(this);
    // The setter goes through a handle and does nothing once the obstacle can't be found.
    const auto setter = [self](const float& f) {
        if (ObstacleDice* o = self.Get()) o->SetFill(f);
    };
    // A target of zero or less shows a full bar instead of dividing by it. The fill is not capped:
    // progress 7 plus a hit of 5 against a target of 10 gives 1.2, raises the dice by one and
    // drops the surplus 2.
    const float fill = targetProgressValue_ > 0.f ? progressValue_ / targetProgressValue_ : 1.f;
    engine::Tweens::To<float>([this] { return fillAmount_; }, setter, fill, 0.2f)
        .SetId(TweenId(firstfillTweenID))
        .SetLink(gameObject());
    SetFill(fill);
    if (progressValue_ < targetProgressValue_) return;
    if (DiceObject* dice = diceObject_.Get()) dice->IncreaseDiceValue(1);
    // Surplus progress is dropped: one value per hit at most.
    progressValue_ = 0.f;
    engine::Tweens::To<float>([this] { return fillAmount_; }, setter, 1.f, 0.2f)
        .SetId(TweenId(secondfillTweenID))
        .SetLink(gameObject())
        .OnComplete([self] {
            if (ObstacleDice* o = self.Get()) o->SetFill(0.f);
        });
    // diceStartValue doubles as the current value, so the next target is looked up for the raised
    // dice.
    ++diceStartValue;
    targetProgressValue_ = TargetFor(diceStartValue);
}

void ObstacleDice::JumpToGun(DiceObject& parentDice, bool isReplace) {
    engine::Transform& t = transform();
    // Once the gun dice is the parent, a local jump to zero lands on it even while it moves.
    t.SetParent(&parentDice.transform(), true);
    engine::Sequence jump = engine::Tweens::NewSequence(&scene());
    if (isReplace) jump.AppendInterval(0.15f);
    jump.Append(engine::Tweens::LocalJump(t, engine::math::Zero, 5.f, 1, 0.5f))
        .Join(engine::Tweens::Scale(t, 0.f, 0.7f))
        .AppendCallback([self = engine::Handle<ObstacleDice>(this)] {
            if (ObstacleDice* o = self.Get()) o->scene().Destroy(&o->gameObject());
        })
        .SetLink(gameObject());
}
