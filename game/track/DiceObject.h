#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/Transform.h"
#include "game/track/DiceValueVisualizer.h"

// One dice, on the gun or inside a dice obstacle: its value and the model showing it, six-sided up
// to 6, twelve-sided up to 12, twenty-sided above.
class DiceObject final : public engine::Component {
public:
    engine::TemplateRef dSixTemplate{"dice/D6"};
    engine::TemplateRef dTwelveTemplate{"dice/D12"};
    engine::TemplateRef dTwentyTemplate{"dice/D20"};

    template <class V>
    void Reflect(V& v) {
        v("dSixTemplate", dSixTemplate);
        v("dTwelveTemplate", dTwelveTemplate);
        v("dTwentyTemplate", dTwentyTemplate);
    }

    bool IsInitialized() const { return isInitialized_; }
    int CurrentDiceValue() const { return currentDiceValue_; }
    bool IsObstacleDice() const { return _isObstacleDice; }
    // The largest value the current model shows: 6, 12 or 20 (0 before the first model).
    int MaxValueBoundary() const { return _maxValueBoundary; }
    engine::GameObject* ActiveDiceObject() const { return _activeDiceObject.Get(); }
    DiceValueVisualizer* Visualizer() const { return _diceValueVisualizer.Get(); }

    void Initialize(int currentDiceValue, bool isObstacleDice);
    // Builds the model for the current value under `parentTransform`.
    void CreateDice(engine::Transform& parentTransform);
    void SetDiceValue(int value);
    // Raises the value; past the model's largest value the model grows.
    void IncreaseDiceValue(int value);

private:
    void CheckUpgrade();
    void UpgradeDice();

    int currentDiceValue_ = 0;
    bool _isObstacleDice = false;
    int _maxValueBoundary = 0;
    engine::Handle<engine::GameObject> _activeDiceObject;
    engine::Handle<DiceValueVisualizer> _diceValueVisualizer;
    engine::Handle<engine::Transform> _parent;
    bool isInitialized_ = false;
};
