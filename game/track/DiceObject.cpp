/*
 * Holds a number and swaps the model that shows it when the number outgrows the model. Initialize
 * only stores the value, and must come before CreateDice, which picks the model from it and
 * remembers the parent for later rebuilds. SetDiceValue rebuilds at once, while IncreaseDiceValue
 * keeps the model until its boundary is passed.
 */
#include "game/track/DiceObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"

void DiceObject::Initialize(int currentDiceValue, bool isObstacleDice) {
    currentDiceValue_ = currentDiceValue;
    _isObstacleDice = isObstacleDice;
    isInitialized_ = true;
}

void DiceObject::CreateDice(engine::Transform& parentTransform) {
    _parent = &parentTransform;
    if (engine::GameObject* old = _activeDiceObject.Get()) scene().Destroy(old);
    // The smallest solid that fits wins: 6 gives the six-sided model, 7 the twelve-sided, 13 the
    // twenty-sided.
    const bool six = currentDiceValue_ <= 6, twelve = currentDiceValue_ <= 12;
    const engine::TemplateRef& model = six ? dSixTemplate : twelve ? dTwelveTemplate : dTwentyTemplate;
    engine::GameObject* instance =
        engine::TemplateLibrary::Default().Instantiate(model, scene(), &parentTransform);
    if (!instance) {
        engine::LogError("Dice \"", gameObject().Path(), "\": model \"", model.name, "\" did not build");
        return;
    }
    _maxValueBoundary = six ? 6 : twelve ? 12 : 20;
    _activeDiceObject = instance;
    instance->SetActive(true);
    instance->transform().SetLocalPosition(engine::math::Zero);
    // This resets the parent, not the model, so a rotation the parent had is lost on each rebuild.
    parentTransform.SetLocalRotation(engine::math::Identity);
    _diceValueVisualizer = instance->GetComponent<DiceValueVisualizer>();
    if (DiceValueVisualizer* visualizer = _diceValueVisualizer.Get()) {
        visualizer->Initialize(_isObstacleDice);
        visualizer->TurnToValue(currentDiceValue_);
    } else {
        engine::LogError("Dice model \"", model.name, "\" has no value visualizer; its value is not shown");
    }
}

void DiceObject::SetDiceValue(int value) {
    currentDiceValue_ = value;
    if (engine::Transform* parent = _parent.Get()) CreateDice(*parent);
}

void DiceObject::IncreaseDiceValue(int value) {
    currentDiceValue_ += value;
    CheckUpgrade();
}

void DiceObject::CheckUpgrade() {
    // With boundary 6, a 5 raised by 3 becomes 8 and moves to the twelve-sided model; a 2 raised
    // to 5 only turns the present one.
    if (currentDiceValue_ > _maxValueBoundary) UpgradeDice();
    if (DiceValueVisualizer* visualizer = _diceValueVisualizer.Get())
        visualizer->TurnToValue(currentDiceValue_);
}

void DiceObject::UpgradeDice() {
    engine::GameObject* old = _activeDiceObject.Get();
    // The present model's own parent comes first; the remembered one serves when that model is
    // gone.
    engine::Transform* parent = old ? old->transform().Parent() : _parent.Get();
    if (!parent) return;
    CreateDice(*parent);
}
