#pragma once
// Analytic two-segment limb solver (shoulder-elbow-hand, hip-knee-foot): where the middle joint goes
// so that the far end reaches a target, bending toward a pole direction.
#include "engine/core/Math.h"

namespace engine {

class TwoBoneIK {
public:
    struct Result {
        Vec3 joint;    // the elbow or knee
        Vec3 end;      // the hand or foot: the target, or as close as the limb gets
        bool reached;  // the target was within reach
    };

    // A target beyond reach is approached along the line to it with the limb all but straight (so the
    // bend keeps its side); one too close to the root is held at the shortest reach the limb folds to.
    static Result Solve(const Vec3& root, const Vec3& target, float upperLength, float lowerLength,
                        const Vec3& pole);
};

}  // namespace engine
