/*
 * Guards and advances the static clocks; the real delta is limited first and then scaled, so both
 * clocks follow the same limited step.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.f) {
        LogError("Time: refused time scale ", scale, ", keeping ", timeScale_);
        return;
    }
    timeScale_ = scale;
}

void Time::Advance(float realSeconds) {
    if (!std::isfinite(realSeconds) || realSeconds < 0.f) realSeconds = 0.f;
    // Half a second at time scale 2 thus gives 1/3 s of real and 2/3 s of game time.
    realSeconds = std::min(realSeconds, MaxDeltaTime);
    unscaledDeltaTime_ = realSeconds;
    deltaTime_ = realSeconds * timeScale_;
    realTime_ += realSeconds;
    gameTime_ += deltaTime_;
    ++frameCount_;
}

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0.f;
    gameTime_ = realTime_ = 0.0;
    timeScale_ = 1.f;
    frameCount_ = 0;
    inFixedStep_ = false;
}

Time::FixedStepScope::FixedStepScope(float step) : savedDelta(deltaTime_) {
    deltaTime_ = step;
    inFixedStep_ = true;
}

// Puts back the frame's delta for whatever runs after the fixed steps.
Time::FixedStepScope::~FixedStepScope() {
    deltaTime_ = savedDelta;
    inFixedStep_ = false;
}

}  // namespace engine
