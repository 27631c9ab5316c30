#pragma once
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

class RunnerLevel;

// Places a level object on the road chain at a distance and a side offset (-1 left edge, 1 right).
class RunnerLevelObjectTransform final : public engine::Component {
public:
    float roadDistance = 0.f;
    float roadOffset = 0.f;
    float objectWidth = 1.f;
    float objectLength = 1.f;

    template <class V>
    void Reflect(V& v) {
        v("roadDistance", roadDistance);
        v("roadOffset", roadOffset, engine::FieldMarks::Ranged(-1.f, 1.f));
        v("objectWidth", objectWidth);
        v("objectLength", objectLength);
    }

    // The level on this object or its nearest ancestor.
    RunnerLevel* ParentRunnerLevel() const;

    // Moves the object onto its road point. `roadOffset` is stored back clamped to [-1, 1]; the
    // object's own width narrows the placement further so that it stays on the road.
    void UpdateTransform();

    bool IsGivenDistanceAhead(float givenDistance) const { return roadDistance < givenDistance; }
    bool IsGivenDistanceBehind(float givenDistance) const { return givenDistance < roadDistance; }
};
