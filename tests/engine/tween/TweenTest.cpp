/*
 * Drives single tweens through a runner and checks values, callbacks and handle state after
 * stepping the clock. Most tests animate the fixture's x linearly, so the expected value is start
 * plus distance times the elapsed fraction. Table-driven suites cover loop types and completion
 * modes, and the other tests cover value types, delays, speed, control calls, ids and bad input.
 * The last group changes tweens from inside their own callbacks, where the order of work within a
 * frame matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class TweenTest : public testsupport::TweenFixture {};

// --- Loops

struct LoopCase {
    const char* name;
    LoopType type;
    int loops;
    // Times have to ascend, because the test runs only the difference from one sample to the next.
    std::vector<std::pair<float, float>> samples;  // (seconds since start, expected x)
    float finalValue;                              // after every loop has run (or at 10.25 s for endless)
    friend void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }
};

// Each loop goes from 0 to 10 in one second. At 1.25 s a restart is back at 2.5, a yoyo is on its
// way down at 7.5 and an incremental loop has reached 10 + 2.5. At 5.5 s the endless incremental
// tween has five whole loops and a half behind it: 55.
const LoopCase kLoops[] = {
    {"Restart", LoopType::Restart, 3, {{0.25f, 2.5f}, {1.25f, 2.5f}, {2.25f, 2.5f}}, 10.f},
    {"YoyoOdd", LoopType::Yoyo, 3, {{0.25f, 2.5f}, {1.25f, 7.5f}, {2.25f, 2.5f}}, 10.f},
    {"YoyoEvenEndsAtStart", LoopType::Yoyo, 2, {{0.25f, 2.5f}, {1.25f, 7.5f}}, 0.f},
    {"Incremental", LoopType::Incremental, 3, {{0.25f, 2.5f}, {1.25f, 12.5f}, {2.25f, 22.5f}}, 30.f},
    {"EndlessRestart", LoopType::Restart, -1, {{0.25f, 2.5f}, {5.5f, 5.f}}, 2.5f},
    {"EndlessIncremental", LoopType::Incremental, -1, {{0.25f, 2.5f}, {5.5f, 55.f}}, 102.5f},
};

class TweenLoopTest : public testsupport::TweenFixture, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, ValuesAlongTheLoopsAndAtTheEnd) {
    const LoopCase& c = GetParam();
    int completed = 0;
    Tween tween = TweenX(10.f, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
    float now = 0.f;
    for (const auto& [time, expected] : c.samples) {
        Run(time - now);
        now = time;
        EXPECT_NEAR(x, expected, 1e-4f) << "at " << time << " s";
    }
    // Finite tweens run half a second past their end to show that the final value stays. Endless
    // ones stop at 10.25 s, a quarter into a loop.
    Run((c.loops < 0 ? 10.25f : static_cast<float>(c.loops) + 0.5f) - now);
    EXPECT_NEAR(x, c.finalValue, 1e-4f);
    EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
    EXPECT_EQ(tween.IsActive(), c.loops < 0) << "finite loops end and are killed; endless ones go on";
}

INSTANTIATE_TEST_SUITE_P(Loops, TweenLoopTest, ::testing::ValuesIn(kLoops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, IncrementalRotationTurnsOnFromEachLoopEnd) {
    Quat q = math::Identity;
    runner.To<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, math::AngleAxis(90.f, math::Up), 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental);
    // One and a half loops of 90 degrees.
    Run(0.75f);
    EXPECT_NEAR(math::SignedAngle(math::Forward, q * math::Forward, math::Up), 135.f, 1e-3f);
    Run(0.75f);
    // A signed angle stays within half a turn, so 270 degrees reads as -90.
    EXPECT_NEAR(math::SignedAngle(math::Forward, q * math::Forward, math::Up), -90.f, 1e-3f) << "270 degrees";
}

TEST_F(TweenTest, ZeroLengthLoopsCompleteInOneFrameEvenWhenEndless) {
    int completed = 0;
    // A billion loops of no length fit into one frame, so they cannot be walked one by one, and an
    // endless tween of no length would never use up its time. Each must complete exactly once.
    for (int loops : {1, 1000000000, -1}) {
        TweenX(7.f, 0.f).SetLoops(loops, LoopType::Yoyo).OnComplete([&] { ++completed; });
    }
    Frame();
    EXPECT_EQ(completed, 3);
    EXPECT_FLOAT_EQ(x, 7.f);
    EXPECT_EQ(runner.ActiveTweenCount(), 0);
}

TEST_F(TweenTest, TinyEndlessLoopsTakeOneStepPerFrame) {
    Tween tween = TweenX(1.f, 1e-6f).SetLoops(-1, LoopType::Restart);
    // A frame covers about 125,000 loops. Where in a loop it lands depends on rounding, so only
    // the range of x is checked.
    Run(1.f);
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_GE(x, 0.f);
    EXPECT_LE(x, 1.f);
}

// --- Values of every type

TEST_F(TweenTest, EveryValueTypeIsInterpolatedFromItsStart) {
    Vec2 v2{0.f};
    Vec4 v4{0.f};
    Color color = Color::Black();
    Quat q = math::Identity;
    runner.To<Vec2>([&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2{2.f, -4.f}, 1.f)
        .SetEase(Ease::Linear);
    runner.To<Vec4>([&] { return v4; }, [&](const Vec4& v) { v4 = v; }, Vec4{4.f}, 1.f).SetEase(Ease::Linear);
    runner.To<Color>([&] { return color; }, [&](const Color& c) { color = c; }, Color::White(), 1.f)
        .SetEase(Ease::Linear);
    runner.To<Quat>([&] { return q; }, [&](const Quat& v) { q = v; }, math::AngleAxis(90.f, math::Up), 1.f)
        .SetEase(Ease::Linear);
    Run(0.5f);
    EXPECT_FLOAT_EQ(v2.x, 1.f);
    // Components move independently and may go down: half of -4 is -2.
    EXPECT_FLOAT_EQ(v2.y, -2.f);
    EXPECT_FLOAT_EQ(v4.w, 2.f);
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    // Black and white are both opaque, so alpha must hold at 1 while the colour channels move.
    EXPECT_FLOAT_EQ(color.a, 1.f);
    EXPECT_NEAR(math::Angle(q * math::Forward, math::Forward), 45.f, 1e-3f);
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    // Goes to the runner directly because TweenX sets a linear ease. At half time the default
    // gives 1 - 0.5^2 = 0.75 of the way.
    runner.To<float>([this] { return x; }, [this](float v) { x = v; }, 10.f, 1.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 7.5f);
}

// --- Timing

TEST_F(TweenTest, DelayedTweenReadsItsStartWhenTheDelayEnds) {
    TweenX(10.f, 1.f).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 0.f);
    x = 4.f;  // changed during the delay: the tween starts from here
    // Ends at 1 s, half a second after the delay: 4 + 6 * 0.5 = 7. A start read at creation would
    // give 5.
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 7.f);
}

TEST_F(TweenTest, SpeedBasedDurationFollowsTheDistance) {
    x = 2.f;
    // Here the 5 is a speed in units per second, not a length. The distance from 2 to 12 is 10, so
    // the tween takes 2 s.
    Tween tween = TweenX(12.f, 5.f).SetSpeedBased();
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 7.f);
    EXPECT_FLOAT_EQ(tween.Duration(), 2.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 12.f);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, RealTimeTweensAndDelayedCallsRunAtTimeScaleZero) {
    float game = 0.f, real = 0.f;
    int called = 0;
    runner.To<float>([&] { return game; }, [&](float v) { game = v; }, 1.f, 0.5f);
    runner.To<float>([&] { return real; }, [&](float v) { real = v; }, 1.f, 0.5f).SetUpdate(true);
    // The calls add 1 and 10, so the sum tells which of them fired. Left at its default, the last
    // argument selects real time.
    runner.DelayedCall(0.5f, [&] { ++called; });
    runner.DelayedCall(
        0.5f, [&] { called += 10; }, false);
    Time::SetTimeScale(0.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(game, 0.f);
    EXPECT_FLOAT_EQ(real, 1.f);
    EXPECT_EQ(called, 1) << "the real-time call fires, the game-time one waits";
    Time::SetTimeScale(1.f);
    Run(0.5f);
    EXPECT_EQ(called, 11);
}

// --- Control

TEST_F(TweenTest, PausePlayRestart) {
    Tween tween = TweenX(10.f, 1.f);
    // Time spent paused does not count: 0.5 s before the pause and 0.25 s after it give 7.5.
    Run(0.5f);
    tween.Pause();
    EXPECT_TRUE(tween.IsActive());
    EXPECT_FALSE(tween.IsPlaying());
    Run(0.5f);
    EXPECT_FLOAT_EQ(x, 5.f);
    tween.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 7.5f);
    tween.Restart();
    EXPECT_FLOAT_EQ(x, 0.f) << "restart puts the start value back at once";
    Run(0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
}

TEST_F(TweenTest, CreatedPausedWithoutAutoKillCanBeRestartedAgainAndAgain) {
    int completed = 0;
    x = 1.f;
    // Auto-kill would free the tween at its end and leave nothing to restart.
    Tween vanish = TweenX(0.f, 0.5f).Pause().SetAutoKill(false).OnComplete([&] { ++completed; });
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 1.f) << "a paused tween never started";
    for (int round = 1; round <= 2; ++round) {
        // The second round begins with x at 0, which is also the end value. Reaching 0.5 again
        // shows that the start of 1 from the first round was kept and written back, not read anew.
        vanish.Restart();
        Run(0.25f);
        EXPECT_FLOAT_EQ(x, 0.5f);
        Run(0.5f);
        EXPECT_FLOAT_EQ(x, 0.f);
        EXPECT_EQ(completed, round);
        EXPECT_TRUE(vanish.IsActive());
        EXPECT_FALSE(vanish.IsPlaying());
        EXPECT_TRUE(vanish.IsComplete());
    }
}

struct CompleteCase {
    const char* name;
    CompleteCallbacks callbacks;
    int expectedComplete;
    // Update calls made by Complete itself, not by the frames before it.
    int expectedUpdates;
    friend void PrintTo(const CompleteCase& c, std::ostream* os) { *os << c.name; }
};

class TweenCompleteTest : public testsupport::TweenFixture,
                          public ::testing::WithParamInterface<CompleteCase> {};

TEST_P(TweenCompleteTest, JumpsToTheEndRunningWhatIsAskedFor) {
    int completed = 0, updates = 0;
    Tween tween = TweenX(10.f, 1.f).OnComplete([&] { ++completed; }).OnUpdate([&] { ++updates; });
    Run(0.25f);
    // Drops the updates counted during the two ordinary frames.
    updates = 0;
    EXPECT_TRUE(tween.Complete(GetParam().callbacks));
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_EQ(completed, GetParam().expectedComplete);
    EXPECT_EQ(updates, GetParam().expectedUpdates);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(tween.Complete()) << "a killed tween completes no more";
}

INSTANTIATE_TEST_SUITE_P(Modes, TweenCompleteTest,
                         ::testing::Values(CompleteCase{"Own", CompleteCallbacks::Own, 1, 0},
                                           CompleteCase{"All", CompleteCallbacks::All, 1, 1},
                                           CompleteCase{"None", CompleteCallbacks::None, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillStopsWithoutCallbacksUnlessAskedToComplete) {
    int completed = 0;
    Tween plain = TweenX(10.f, 1.f).OnComplete([&] { ++completed; });
    Run(0.5f);
    // A plain kill freezes x where it is, at 5, and reports nothing.
    plain.Kill();
    EXPECT_FALSE(plain.IsActive());
    Run(1.f);
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(completed, 0);

    // Killing with completion first jumps to the end value and runs OnComplete, even before the
    // tween has seen a frame.
    TweenX(20.f, 1.f).OnComplete([&] { ++completed; }).Kill(true);
    EXPECT_FLOAT_EQ(x, 20.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, EndlessTweenCannotCompleteButCanBeKilledWithCompletion) {
    Tween endless = TweenX(10.f, 1.f).SetLoops(-1);
    Run(0.5f);
    // An endless tween has no end to jump to, so the call is refused and the tween keeps playing.
    // Kill with completion still has to remove it.
    EXPECT_FALSE(endless.Complete());
    EXPECT_TRUE(endless.IsPlaying());
    endless.Kill(true);
    EXPECT_FALSE(endless.IsActive());
}

TEST_F(TweenTest, StaleHandlesAreHarmless) {
    Tween none;
    // A default handle refers to no tween. Each call in the chain has to do nothing and still
    // return a usable handle.
    none.SetEase(Ease::InQuad).SetLoops(2).Play().Restart().Kill(true);
    EXPECT_FALSE(none.IsActive());
    EXPECT_FALSE(none.Complete());

    Tween done = TweenX(1.f, 0.25f);
    Run(0.5f);
    ASSERT_FALSE(done.IsActive());
    Tween reused = TweenX(2.f, 1.f);  // likely reuses the record
    // The old handle must be told apart from a new tween even if both refer to the same record.
    done.Kill();
    EXPECT_TRUE(reused.IsActive()) << "an old handle must not reach the record's new tween";

    Tween orphan;
    {
        Scene other;
        orphan = other.System<TweenRunner>().DelayedCall(1.f, [] {});
        EXPECT_TRUE(orphan.IsActive());
    }
    // The runner went away with its scene, so the handle has to notice this without reaching into
    // it.
    EXPECT_FALSE(orphan.IsActive());
    orphan.Kill();
}

TEST_F(TweenTest, IdsFindTopLevelTweens) {
    int completed = 0;
    TweenX(10.f, 1.f).SetId("pop").OnComplete([&] { ++completed; });
    TweenX(10.f, 1.f).SetId(42);
    Tween other = TweenX(10.f, 1.f).SetId("other");
    EXPECT_EQ(runner.CompleteById("pop"), 1);
    EXPECT_EQ(completed, 1);
    // The first call completed and removed the tween, so the id no longer matches anything.
    EXPECT_EQ(runner.CompleteById("pop"), 0);
    // An id set from a plain int is found by its 64-bit form.
    EXPECT_EQ(runner.KillById(int64_t{42}), 1);
    EXPECT_EQ(runner.KillById("missing"), 0);
    EXPECT_TRUE(other.IsActive());
}

// --- Bad input

TEST_F(TweenTest, NonFiniteInputIsLoggedAndMadeHarmless) {
    support::LogLines log;
    int completed = 0;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    TweenX(nan, 0.5f).OnComplete([&] { ++completed; });
    TweenX(5.f, nan).OnComplete([&] { ++completed; });
    Run(0.5f);
    EXPECT_EQ(completed, 2) << "bad tweens still finish so that flows waiting on them go on";
    // NaN never compares equal, so this also shows that the bad end value was not written to x.
    // The tween with the bad duration still reaches its end of 5.
    EXPECT_FLOAT_EQ(x, 5.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

// --- Callbacks that change the world

TEST_F(TweenTest, CallbacksKillAndStartOtherTweensSafely) {
    float y = 0.f;
    Tween victim;
    Tween spawned;
    // The handles are captured by reference because they are filled in later: victim after this
    // tween is created, spawned inside the callback.
    TweenX(10.f, 1.f).OnUpdate([&] {
        if (victim.IsActive()) victim.Kill();
        if (!spawned.IsActive())
            spawned = runner.To<float>([&] { return y; }, [&](float v) { y = v; }, 1.f, 0.25f)
                          .SetEase(Ease::Linear);
    });
    // Created after the tween that kills it, so that its turn in the frame comes after the kill.
    victim = runner.To<float>([&] { return y; }, [&](float v) { y = v; }, 100.f, 1.f);
    Frame();
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FLOAT_EQ(y, 0.f) << "a tween killed earlier in the step must not move, a new one waits a frame";
    // The spawned tween gets its first 0.125 of 0.25 s here, which makes 0.5.
    Frame();
    EXPECT_FLOAT_EQ(y, 0.5f);
}

TEST_F(TweenTest, CallbacksCompletingOrRestartingTheirOwnTweenTakeEffectAfterTheStep) {
    int completed = 0;
    Tween self;
    // The callback needs a handle that exists only after the assignment, hence the separate
    // declaration and the capture by reference.
    self = TweenX(10.f, 1.f).OnUpdate([&] { self.Complete(); }).OnComplete([&] { ++completed; });
    Frame();
    EXPECT_FLOAT_EQ(x, 10.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(self.IsActive());

    int rounds = 0;
    x = 0.f;
    Tween again;
    again = TweenX(1.f, 0.25f).SetAutoKill(false).OnComplete([&] {
        // Restarts twice from its own completion and then lets the third run stand. Three runs of
        // two frames fit into the eight frames below.
        if (++rounds < 3) again.Restart();
    });
    Run(1.f);
    EXPECT_EQ(rounds, 3);
    EXPECT_TRUE(again.IsComplete());
}

TEST_F(TweenTest, CallbackReplacingItselfKeepsRunning) {
    int first = 0, second = 0;
    Tween tween;
    tween = TweenX(1.f, 1.f).OnUpdate([&] {
        ++first;
        // Replaces the function that is running at this moment, so the old one has to stay alive
        // until it returns. Of the four frames, the first calls the old function and the other
        // three the new one.
        tween.OnUpdate([&] { ++second; });
    });
    Run(0.5f);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST_F(TweenTest, PoolGrowsPastItsCapacityWithOneWarning) {
    support::LogLines log;
    runner.SetCapacity(2, 1);
    // Sized once and never grown, so the references held by the tweens stay valid.
    std::vector<float> values(6, 0.f);
    for (float& v : values) runner.To<float>([&v] { return v; }, [&v](float n) { v = n; }, 1.f, 0.25f);
    for (int i = 0; i < 3; ++i) runner.NewSequence().AppendInterval(0.25f);
    Run(0.5f);
    for (float v : values) EXPECT_FLOAT_EQ(v, 1.f);
    // Six tweens and three sequences exceed both limits several times, yet growth is reported once
    // and nothing is dropped.
    EXPECT_EQ(log.Count(LogLevel::Warning, "capacity"), 1u);
    EXPECT_EQ(runner.ActiveTweenCount() + runner.ActiveSequenceCount(), 0);
}

}  // namespace
