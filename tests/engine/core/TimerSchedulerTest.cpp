/*
 * Schedules callbacks on a scene's timer system, then advances the clock and ticks the scene in
 * small steps to see which fire. Both calls are needed: Time supplies the elapsed time and Tick
 * lets the timers act on it.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/time/TimerScheduler.h"

using namespace engine;

class TimerSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { Time::Reset(); }
    // The small margin absorbs rounding in the summed steps: 0.4 seconds at 0.1 gives four ticks,
    // not a fifth.
    void Run(float seconds, float step = 0.1f) {
        for (float t = 0.f; t < seconds - 1e-4f; t += step) {
            Time::Advance(step);
            scene.Tick();
        }
    }
    Scene scene;
    TimerScheduler& timers = scene.System<TimerScheduler>();
};

TEST_F(TimerSchedulerTest, FiresOnceAfterGameTimeDelay) {
    int fired = 0;
    timers.Schedule(0.5f, [&] { ++fired; });
    Run(0.4f);
    EXPECT_EQ(fired, 0);
    Run(0.2f);
    EXPECT_EQ(fired, 1);
    Run(1.f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TimerSchedulerTest, CancelledWithItsOwnerAndByHandle) {
    int fired = 0;
    GameObject* owner = scene.CreateGameObject("owner");
    timers.Schedule(
        0.2f, [&] { ++fired; }, owner);
    // Adds 10 rather than 1, so a wrong total tells which timer fired.
    auto cancelled = timers.Schedule(0.2f, [&] { fired += 10; });
    EXPECT_TRUE(timers.Cancel(cancelled));
    scene.Destroy(owner);
    Run(0.5f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timers.PendingCount(), 0u);
}

TEST_F(TimerSchedulerTest, GameTimeStopsAtScaleZeroRealTimeGoesOn) {
    int game = 0, real = 0;
    timers.Schedule(0.2f, [&] { ++game; });
    timers.Schedule(
        0.2f, [&] { ++real; }, nullptr, true);
    Time::SetTimeScale(0.f);
    Run(0.5f);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
}
