#pragma once
// Game clock (scaled by the time scale) and real clock (unscaled), advanced once a frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float MaxDeltaTime = 1.f / 3.f;
    static constexpr float FixedDeltaTime = 1.f / 50.f;

    static float DeltaTime() { return deltaTime_; }                  // game time this frame
    static float UnscaledDeltaTime() { return unscaledDeltaTime_; }  // real time this frame
    static double GameTime() { return gameTime_; }                   // game time since start
    static double RealTime() { return realTime_; }                   // real time since start
    static float TimeScale() { return timeScale_; }
    static void SetTimeScale(float scale);
    static uint64_t FrameCount() { return frameCount_; }
    // Inside a fixed step, DeltaTime() reads the fixed step.
    static bool InFixedStep() { return inFixedStep_; }

    // Called by the frame loop: real seconds since the last frame (clamped to MaxDeltaTime).
    static void Advance(float realSeconds);
    static void Reset();

    // Scope used by the scene while it runs fixed steps.
    struct FixedStepScope {
        explicit FixedStepScope(float step);
        ~FixedStepScope();
        float savedDelta;
    };

private:
    static inline float deltaTime_ = 0.f;
    static inline float unscaledDeltaTime_ = 0.f;
    static inline double gameTime_ = 0.0;
    static inline double realTime_ = 0.0;
    static inline float timeScale_ = 1.f;
    static inline uint64_t frameCount_ = 0;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
