/*
 * Reads the lanes of a gate as the six faces of a die. Lane counts other than six are tolerated:
 * Initialize logs too many or none, then carries on with the ordinary gate setup.
 */
#include "game/track/MathGateDice.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/MathGateSub.h"

void MathGateDice::Initialize() {
    if (MathGateSubs().size() > FaceCount)
        engine::LogError("Dice gate \"", gameObject().Path(), "\" has ", MathGateSubs().size(),
                         " lanes; a die has six faces, so the lanes past the sixth are left out");
    if (MathGateSubs().empty())
        engine::LogError("Dice gate \"", gameObject().Path(),
                         "\" has no lanes; its die shows 0 on every face");
    MathGate::Initialize();
}

// Worked out anew on each call, so numbers raised by shots show up; the returned array is
// overwritten by the next call. Lanes 2, 4 and 8 give the faces 2, 4, 8, 8, 8, 8.
const std::array<int, MathGateDice::FaceCount>& MathGateDice::DiceValues() {
    const auto& lanes = MathGateSubs();
    int last = 0;
    for (size_t i = 0; i < diceValues_.size(); ++i) {
        if (i < lanes.size())
            if (const MathGateSub* lane = lanes[i].Get())
                last = engine::math::RoundToEvenInt(lane->OperationNumber);
        diceValues_[i] = last;
    }
    return diceValues_;
}

float MathGateDice::RoadDistance() const {
    // A gate without a placement reports distance 0.
    const auto* placement = GetComponent<RunnerLevelObjectTransform>();
    return placement ? placement->roadDistance : 0.f;
}
