#pragma once
#include <array>

#include "game/track/MathGate.h"

// A row of narrow lanes whose numbers become the faces of the die hovering past it. Walking
// through does nothing (its lanes serve no stat); shots raise the numbers.
class MathGateDice final : public MathGate {
public:
    static constexpr int FaceCount = 6;

    // The lanes' numbers rounded, one per face. A gate of fewer than six lanes repeats its last
    // lane's number on the missing faces; lanes past the sixth are left out.
    const std::array<int, FaceCount>& DiceValues();
    // Where the gate stands along the road chain.
    float RoadDistance() const;

    void Initialize() override;

private:
    std::array<int, FaceCount> diceValues_{};
};
