#pragma once
// A scene with a tween runner and a clock stepped in exact binary fractions of a second, so that
// expected values can be compared tightly.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/Tweens.h"
#include "support/LogLines.h"

namespace testsupport {

class TweenFixture : public ::testing::Test {
protected:
    static constexpr float Step = 0.125f;

    void SetUp() override { engine::Time::Reset(); }
    void TearDown() override { engine::Time::Reset(); }

    void Frame(float dt = Step) {
        engine::Time::Advance(dt);
        scene.Tick();
    }
    void Run(float seconds, float dt = Step) {
        const int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) Frame(dt);
    }
    engine::Transform& MakeObject(const char* name = "Object") {
        return scene.CreateGameObject(name)->transform();
    }

    engine::Scene scene;
    engine::TweenRunner& runner = scene.System<engine::TweenRunner>();
    float x = 0.f;  // a plain value for getter/setter tweens
    engine::Tween TweenX(float end, float duration) {
        return runner.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(engine::Ease::Linear);
    }
};

}  // namespace testsupport
