#include "game/track/DiceValueVisualizer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float TurnDuration = 0.1f;

}  // namespace

const engine::Polyhedron* DiceValueVisualizer::Solid() const {
    const engine::Polyhedron* solid = engine::Polyhedron::WithFaces(sides);
    if (!solid) engine::LogError("Dice \"", gameObject().Path(), "\": ", sides, " sides is no dice shape");
    return solid;
}

void DiceValueVisualizer::Initialize(bool obstacleDice) {
    isObstacleDice = obstacleDice;
    isInitialized_ = true;
}

void DiceValueVisualizer::TurnToValue(int diceValue) {
    const engine::Polyhedron* solid = Solid();
    if (diceValue <= 0 || !solid) return;
    const int value = std::min(diceValue, static_cast<int>(solid->FaceCount()));
    diceValueIndex_ = value - 1;
    if (!isObstacleDice) {
        ShowDiceForGun(value);
        return;
    }
    // The player comes up the road from behind (-z) and above: the face turns toward them, upright.
    // The turn under way ends where it was going; held, not looked up by id among all the scene's tweens.
    if (turn_.IsActive()) turn_.Complete();
    const engine::Quat target = solid->OrientationFacing(
        size_t(diceValueIndex_), engine::math::Normalize(engine::Vec3(0.f, 0.35f, -1.f)), engine::math::Up);
    turn_ = engine::Tweens::Rotate(transform(), target, TurnDuration).SetLink(gameObject());
}

void DiceValueVisualizer::ShowDiceForGun(int diceValue) {
    const engine::Polyhedron& solid = *Solid();
    // Value face up, read from behind; the spin about the forward axis shows the change.
    const engine::Quat up =
        solid.OrientationFacing(size_t(diceValue - 1), engine::math::Up, engine::math::Forward);
    transform().SetRotation(up);
    engine::Tweens::RotateAdd(transform(), engine::math::Forward, 360.f, TurnDuration).SetLink(gameObject());
}
