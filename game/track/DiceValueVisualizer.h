#pragma once
#include "engine/core/Component.h"
#include "engine/core/Polyhedron.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Tween.h"

// On a dice model: turns the face of a value where it is seen. A dice obstacle turns the value
// toward the player coming up the road; a dice on the gun turns it up, with a quick spin.
class DiceValueVisualizer final : public engine::Component {
public:
    int sides = 6;  // 6, 12 or 20, the solid of the model's mesh
    bool isObstacleDice = false;

    template <class V>
    void Reflect(V& v) {
        v("sides", sides);
        v("isObstacleDice", isObstacleDice);
    }

    bool IsInitialized() const { return isInitialized_; }
    // The face last turned to (value - 1).
    int DiceValueIndex() const { return diceValueIndex_; }
    // nullptr for a count of sides that has no solid (reported once).
    const engine::Polyhedron* Solid() const;

    void Initialize(bool isObstacleDice);
    // Values of 0 or less change nothing; values above the faces show the highest face.
    void TurnToValue(int diceValue);

private:
    void ShowDiceForGun(int diceValue);

    engine::Tween turn_;
    int diceValueIndex_ = 0;
    bool isInitialized_ = false;
};
