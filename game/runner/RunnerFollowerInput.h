#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

class RunnerFollowerBase;

// Turns drags of the primary pointer into the follower's move input, measured in inches of screen
// so that the feel is the same at any pixel density: a drag of `inputRadiusInch` in one frame is a
// full input of 1.
class RunnerFollowerInput final : public engine::Component {
public:
    engine::Handle<RunnerFollowerBase> runnerFollower;
    float inputRadiusInch = 2.f;
    bool autoActivate = false;

    template <class V>
    void Reflect(V& v) {
        v("runnerFollower", runnerFollower);
        v("inputRadiusInch", inputRadiusInch);
        v("autoActivate", autoActivate);
    }

    // Before the follower it feeds.
    int ExecutionOrder() const override { return -10; }

    bool IsActive() const { return isActive_; }
    void SetActiveState(bool isActive) { isActive_ = isActive; }

    // This frame's drag, limited to length 1; zero while the pointer is up or just went down.
    engine::Vec2 ReadDragInput();

protected:
    void Start() override;
    void Update() override;

private:
    engine::Vec2 _preMousePosition{0.f};
    bool isActive_ = false;
};
