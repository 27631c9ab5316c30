#pragma once

class RunnerLevelObjectTransform;

// An object placed on the road by distance and offset.
class IRunnerLevelObject {
public:
    virtual ~IRunnerLevelObject() = default;
    virtual RunnerLevelObjectTransform* ObjectTransform() = 0;
};
