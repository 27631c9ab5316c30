#pragma once
// Frame pacing and screen-sleep settings the game asks for at start-up.
namespace engine {

class Display {
public:
    // Frames per second the loop holds to when vsync does not pace it; <= 0 means as fast as possible.
    static void SetTargetFrameRate(int framesPerSecond);
    static int TargetFrameRate() { return targetFrameRate_; }
    // Keeps the screen awake while the game runs (phones dim and lock otherwise).
    static void SetNeverSleep(bool neverSleep);
    static bool NeverSleep() { return neverSleep_; }

private:
    static inline int targetFrameRate_ = 60;
    static inline bool neverSleep_ = false;
};

}  // namespace engine
