#pragma once
// Shared by the effect renderer tests: frame stepping, captured error messages, a camera view.
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderClasses.h"
#include "engine/render/RenderQueue.h"
#include "support/LogLines.h"

namespace engine::test {

// Runs whole frames of `step` seconds until `seconds` have passed.
inline void RunFrames(Scene& scene, float seconds, float step = 1.f / 60.f) {
    for (float t = 0.f; t < seconds - 1e-4f; t += step) {
        Time::Advance(step);
        scene.Tick();
    }
}

// A queue whose view is a camera at `eye` looking at `target` (left-handed, 60 degrees).
inline RenderQueue QueueLookingAt(const Vec3& eye, const Vec3& target = Vec3(0.f)) {
    RenderQueue queue;
    RenderView& v = queue.view;
    v.position = eye;
    v.forward = glm::normalize(target - eye);
    v.right = glm::normalize(glm::cross(math::Up, v.forward));
    v.up = glm::cross(v.forward, v.right);
    v.view = glm::lookAtLH(eye, target, math::Up);
    v.projection = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, 0.1f, 500.f);
    v.width = v.height = 512;
    v.Finish();
    return queue;
}

inline void RegisterRenderClassesOnce() {
    static const bool done = [] {
        RegisterRenderClasses(ClassRegistry::Instance());
        return true;
    }();
    (void)done;
}

}  // namespace engine::test
