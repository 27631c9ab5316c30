/*
 * Measures the pointer's movement since the last frame and hands it to the follower as x, with y
 * as the forward throttle: 1 while both this input and the follower are active, else 0.
 */
#include "game/runner/RunnerFollowerInput.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/runner/RunnerFollowerBase.h"

void RunnerFollowerInput::Start() {
    if (autoActivate) SetActiveState(true);
    if (!runnerFollower)
        engine::LogError("\"", gameObject().Path(), "\": the drag input has no follower to drive");
}

engine::Vec2 RunnerFollowerInput::ReadDragInput() {
    const engine::Vec2 pointer = engine::Input::PointerPosition();
    if (engine::Input::GetPointerDown()) {
        // Restarts the measurement at the touch, so the jump from the last release does not count
        // as a drag.
        _preMousePosition = pointer;
        return engine::Vec2(0.f);
    }
    if (!engine::Input::GetPointer()) return engine::Vec2(0.f);

    const engine::Vec2 delta = pointer - _preMousePosition;
    _preMousePosition = pointer;
    // No radius means no input rather than an infinite one.
    if (!(inputRadiusInch > 0.f)) return engine::Vec2(0.f);
    const float dpi = engine::Input::Dpi() > 0.f ? engine::Input::Dpi() : engine::Input::DefaultDpi;
    const float pixels = glm::length(delta);
    const engine::Vec2 direction = pixels > engine::math::Epsilon ? delta / pixels : engine::Vec2(0.f);
    // At 160 dpi with a radius of 2, 80 pixels are 0.5 inch and give 0.25.
    const engine::Vec2 drag = direction * (pixels / dpi) / inputRadiusInch;
    return glm::length(drag) > 1.f ? engine::math::Normalize(drag) : drag;
}

void RunnerFollowerInput::Update() {
    // Read even while inactive, so that activating in mid-drag does not deliver the whole distance
    // at once.
    const engine::Vec2 drag = ReadDragInput();
    RunnerFollowerBase* follower = runnerFollower.Get();
    if (!follower) return;
    if (isActive_)
        follower->SetCurrentMoveInput(engine::Vec2(drag.x, follower->IsActive() ? 1.f : 0.f));
    else
        follower->SetCurrentMoveInput(engine::Vec2(0.f));
}
