/*
 * Builds sequences of tweens, intervals and callbacks on a shared runner, steps the clock and
 * checks what the driven values and callbacks show at chosen moments. Tweens made by the fixture
 * are linear, so an expected value follows directly from the position on the timeline. Callbacks
 * mostly write to a journal, which proves both their order and how often they ran. The tests go
 * from placement and nesting through loops and completion by id to refused edits, killing and
 * restarting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/tween/TweenFixture.h"

using namespace engine;

namespace {

class SequenceTest : public testsupport::TweenFixture {
protected:
    // Linear tween of one of the plain values a, b, c, d, e.
    Tween Of(float& value, float end, float duration) {
        // Getter and setter hold a reference, so the float has to outlive the tween. The start
        // value comes from the getter, which lets chained tweens of one value continue from each
        // other.
        return runner.To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    float a = 0.f, b = 0.f, c = 0.f, d = 0.f, e = 0.f;
    std::vector<std::string> journal;
    // The text is copied into the callback, so a temporary string may be passed.
    std::function<void()> Note(std::string what) {
        return [this, what] { journal.push_back(what); };
    }
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbackTiming) {
    Sequence s = runner.NewSequence();
    s.Append(Of(a, 10.f, 1.f))             // 0 .. 1
        .Join(Of(b, 10.f, 0.5f))           // 0 .. 0.5, with a
        .Append(Of(c, 10.f, 1.f))          // 1 .. 2
        .Insert(0.25f, Of(d, 10.f, 0.5f))  // 0.25 .. 0.75
        .Join(Of(e, 10.f, 0.25f))          // 0.25 .. 0.5, with d
        .AppendInterval(0.5f)              // 2 .. 2.5
        .AppendCallback(Note("end"));      // 2.5
    // Join starts a piece together with the one added just before it, even an inserted one, and
    // Insert leaves the append position alone. The length is therefore 1 + 1 + 0.5.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    // At 0.5 s d has run 0.25 of its 0.5 s and stands at 5, while b and e have just ended.
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 5.f);
    EXPECT_FLOAT_EQ(b, 10.f);
    EXPECT_FLOAT_EQ(c, 0.f);
    EXPECT_FLOAT_EQ(d, 5.f);
    EXPECT_FLOAT_EQ(e, 10.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(a, 10.f);
    EXPECT_FLOAT_EQ(c, 5.f);
    EXPECT_FLOAT_EQ(d, 10.f);
    // At 2.25 s the timeline is inside the closing interval: c is done but the callback at 2.5 is
    // not due.
    Run(0.75f);
    EXPECT_FLOAT_EQ(c, 10.f);
    EXPECT_TRUE(journal.empty());
    Run(0.25f);
    EXPECT_EQ(journal, std::vector<std::string>{"end"});
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelayOfAnAddedTweenShiftsItsPlace) {
    Sequence s = runner.NewSequence();
    s.Append(Of(a, 10.f, 0.5f)).Append(Of(b, 10.f, 0.5f).SetDelay(0.25f));
    // The delay counts as part of the piece: 0.5 + 0.25 + 0.5. So b starts moving at 0.75 s and is
    // halfway at 1 s.
    EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(b, 0.f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(b, 5.f);
}

TEST_F(SequenceTest, CallbackBetweenTweensSeesTheFirstEndedAndTheNextNotStarted) {
    // One long frame crosses the end of a, the callback and the start of b.
    float aSeen = -1.f, bSeen = -1.f;
    runner.NewSequence()
        .AppendCallback(Note("start"))
        .Append(Of(a, 1.f, 0.25f).OnComplete(Note("a done")))
        .AppendCallback([&] {
            journal.push_back("middle");
            aSeen = a;
            bSeen = b;
        })
        .Append(Of(b, 1.f, 0.25f).OnComplete(Note("b done")));
    // One frame of 0.3 s: a ends at 0.25, the callback runs, and b receives the remaining 0.05 of
    // its 0.25 s, which gives 0.2. The pieces have to be played in timeline order within the
    // frame, or the callback would see b already moved.
    Run(0.3f, 0.3f);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "a done", "middle"}));
    EXPECT_FLOAT_EQ(aSeen, 1.f);
    EXPECT_FLOAT_EQ(bSeen, 0.f);
    EXPECT_NEAR(b, 0.2f, 1e-5f);
    Run(0.3f, 0.3f);
    EXPECT_EQ(journal.back(), "b done");
}

TEST_F(SequenceTest, NestedSequencePlaysInsideItsParent) {
    Sequence inner = runner.NewSequence();
    inner.Append(Of(a, 10.f, 0.5f)).AppendCallback(Note("inner end")).SetLoops(2, LoopType::Yoyo);
    Sequence outer = runner.NewSequence();
    outer.AppendInterval(0.5f).Append(inner).Append(Of(b, 10.f, 0.5f)).OnComplete(Note("outer end"));
    // The inner sequence counts with both loops: 0.5 + 2 * 0.5 + 0.5.
    EXPECT_FLOAT_EQ(outer.Duration(), 2.f);
    {
        support::LogLines log;
        EXPECT_FALSE(inner.Complete()) << "a nested sequence is run by its parent only";
        EXPECT_EQ(log.Count(LogLevel::Error, "inside a sequence"), 1u);
    }

    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 5.f);
    // Outer time 1.25 is inner time 0.75, so the second loop is halfway back. The inner callback
    // sits at the turn, where the forward loop ends and the backward one begins, and must run once
    // rather than once per direction.
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 5.f) << "second loop of the yoyo goes back";
    EXPECT_EQ(journal, std::vector<std::string>{"inner end"});
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 10.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"inner end", "outer end"}))
        << "the turn of a yoyo is crossed once";
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(SequenceTest, EmptySequenceCompletesAtOnce) {
    int completed = 0;
    Sequence plain = runner.NewSequence().OnComplete([&] { ++completed; });
    // A loop without length never uses up time, so an endless one has to finish in its first frame
    // instead of looping forever. Its callbacks then run once.
    Sequence endless = runner.NewSequence().SetLoops(-1).OnComplete([&] { ++completed; });
    Sequence calls = runner.NewSequence().AppendCallback(Note("only")).SetLoops(-1);
    Frame();
    EXPECT_EQ(completed, 2);
    EXPECT_EQ(journal, std::vector<std::string>{"only"});
    EXPECT_FALSE(plain.IsActive());
    EXPECT_FALSE(endless.IsActive());
    EXPECT_FALSE(calls.IsActive());
}

TEST_F(SequenceTest, RestartLoopsRunCallbacksEveryLoopAndRestoreStartValues) {
    a = 1.f;
    Sequence s = runner.NewSequence();
    s.AppendCallback(Note("loop start"))
        .Append(Of(a, 3.f, 0.5f))
        .Append(Of(a, 2.f, 0.5f))
        .AppendCallback(Note("loop end"));
    s.SetLoops(3, LoopType::Restart);
    // The second loop is 0.125 s in, a quarter of the way from 1 to 3, hence 1.5. Without
    // restoring the start, a would continue from 2 and show 2.25.
    Run(1.125f);
    EXPECT_FLOAT_EQ(a, 1.5f) << "loop two starts again from the first tween's start";
    Run(1.875f);
    EXPECT_FLOAT_EQ(a, 2.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"loop start", "loop end", "loop start", "loop end",
                                                 "loop start", "loop end"}));
}

TEST_F(SequenceTest, IncrementalSequenceCarriesOnFromTheLastLoop) {
    Sequence s = runner.NewSequence();
    s.Append(Of(a, 2.f, 0.5f)).SetLoops(3, LoopType::Incremental);
    // Each loop adds 2: halfway through the second, a is 2 + 1. After three loops it rests at 6.
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 3.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(a, 6.f);
}

TEST_F(SequenceTest, SequenceEaseShapesTheWholeTimeline) {
    runner.NewSequence().Append(Of(a, 10.f, 0.5f)).Append(Of(b, 10.f, 0.5f)).SetEase(Ease::InQuad);
    // The ease maps 0.5 of the time to 0.25 of the one-second timeline, which is the middle of the
    // first tween.
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 5.f) << "half the time is a quarter of the timeline";
    EXPECT_FLOAT_EQ(b, 0.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(b, 10.f);
}

TEST_F(SequenceTest, TinyEndlessSequenceLoopsDoNotSpin) {
    int calls = 0;
    runner.NewSequence().Append(Of(a, 1.f, 1e-6f)).AppendCallback([&] { ++calls; }).SetLoops(-1);
    // Each of the ten frames spans about 125,000 loops. Running the callback for every one would
    // stall the frame, so the bound allows two calls per frame.
    Run(1.25f);
    EXPECT_GT(calls, 0);
    EXPECT_LE(calls, 20) << "at most the loops at both ends of each frame run their callbacks";
}

// --- Completing by identifier

struct IdCompleteCase {
    const char* name;
    CompleteCallbacks callbacks;
    // Expected calls of the sequence's own OnComplete.
    int own;
    // Expected calls of callbacks inside the sequence: the first tween's OnComplete and the
    // appended callback, so 2 when both run.
    int inner;
    friend void PrintTo(const IdCompleteCase& c, std::ostream* os) { *os << c.name; }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the fixture's.
class SequenceCompleteTest : public SequenceTest, public ::testing::WithParamInterface<IdCompleteCase> {};

TEST_P(SequenceCompleteTest, JumpsToTheEndRunningOwnCallbackButNotInnerOnes) {
    const IdCompleteCase& k = GetParam();
    int own = 0, inner = 0;
    a = 1.f;
    Sequence s = runner.NewSequence();
    s.Append(Of(a, 1.2f, 0.3f).OnComplete([&] { ++inner; }))
        .Append(Of(a, 1.f, 0.7f))
        .AppendCallback([&] { ++inner; })
        .SetId("7DoPositiveFeedback")
        .OnComplete([&] { ++own; });
    // Stops inside the first tween, so a lies between 1 and 1.2 and the second tween has not read
    // its start yet.
    Run(0.125f);
    EXPECT_EQ(runner.CompleteById("7DoPositiveFeedback", k.callbacks), 1);
    EXPECT_FLOAT_EQ(a, 1.f) << "the tween not reached yet still ends at its end value";
    EXPECT_EQ(own, k.own);
    EXPECT_EQ(inner, k.inner);
    EXPECT_FALSE(s.IsActive());
    // More time must not run a callback that was skipped or repeat one that ran.
    Run(1.f);
    EXPECT_EQ(own, k.own);
    EXPECT_EQ(inner, k.inner);
}

INSTANTIATE_TEST_SUITE_P(Modes, SequenceCompleteTest,
                         ::testing::Values(IdCompleteCase{"Own", CompleteCallbacks::Own, 1, 0},
                                           IdCompleteCase{"All", CompleteCallbacks::All, 1, 2},
                                           IdCompleteCase{"None", CompleteCallbacks::None, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SequenceTest, RepeatedFeedbackCompletedBeforeRebuildEndsAtTheFirstStart) {
    // The pop pattern: complete the running pop by id, then read the scale and build a new one.
    a = 1.f;
    int reported = 0;
    const auto pop = [&] {
        // Has to come before the read of a. After 0.125 s a is close to 1.2, and taking that as
        // the start would make the value creep up with each repeat. Completing first puts it back
        // to 1. The first call finds nothing to complete.
        runner.CompleteById("pop");
        const float start = a;
        runner.NewSequence()
            .Append(Of(a, 1.2f, 0.12f))
            .Append(Of(a, start, 0.28f))
            .AppendCallback([&] { ++reported; })
            .SetId("pop");
    };
    pop();
    Run(0.125f);
    pop();
    Run(0.125f);
    pop();
    // Long enough for the last pop's 0.4 s, so only its closing callback is counted.
    Run(1.f);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_EQ(reported, 1) << "a superseded pop never reports";
}

// --- Editing rules and errors

TEST_F(SequenceTest, RefusesPiecesAfterStartAndTweensItCannotOwn) {
    support::LogLines log;
    Sequence s = runner.NewSequence();
    Tween t = Of(a, 1.f, 1.f);
    s.Append(t);
    s.Append(t);  // already inside
    s.Append(s);  // itself
    Scene other;
    s.Append(other.System<TweenRunner>().DelayedCall(1.f, [] {}));
    // The first frame starts the sequence, which closes it to further pieces. The next line adds
    // three errors to the three above, and the length stays at that of the first tween.
    Frame();
    s.Append(Of(b, 1.f, 1.f)).AppendInterval(1.f).AppendCallback([] {});
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 6u);
    EXPECT_TRUE(t.IsPlaying()) << "a nested tween plays while its sequence does";
    s.Pause();
    EXPECT_FALSE(t.IsPlaying());
}

TEST_F(SequenceTest, EndlessTweenInsideASequencePlaysOnce) {
    support::LogLines log;
    Sequence s = runner.NewSequence().Append(Of(a, 1.f, 0.5f).SetLoops(-1));
    // An endless piece would leave what follows it without a start time, so it is cut to one loop.
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning, "endless"), 1u);
    Run(0.5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CallbackKillingItsSequenceStopsTheRest) {
    Sequence s = runner.NewSequence();
    // Both callbacks are due at time 0. The kill has to be noticed between pieces of the same
    // step, not just at the next frame.
    s.AppendCallback([&] { s.Kill(); }).AppendCallback(Note("after kill")).Append(Of(a, 1.f, 0.5f));
    Run(1.f);
    EXPECT_TRUE(journal.empty());
    EXPECT_FLOAT_EQ(a, 0.f);
}

TEST_F(SequenceTest, RealTimeSequenceRunsAtTimeScaleZero) {
    Sequence s = runner.NewSequence().Append(Of(a, 1.f, 0.5f)).SetUpdate(true);
    // The fixture resets the clock in TearDown, so the zero scale does not reach other tests.
    Time::SetTimeScale(0.f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartRewindsNestedTweensToTheirStart) {
    a = 2.f;
    Sequence s = runner.NewSequence();
    // Without this the sequence would be killed at its end, and IsComplete could not be asked
    // afterwards.
    s.Append(Of(a, 4.f, 0.5f)).Append(Of(b, 1.f, 0.5f)).SetAutoKill(false);
    Run(0.75f);
    // Takes effect at once, before any frame: a goes from 4 back to 2 and b from 0.5 back to 0.
    s.Restart();
    EXPECT_FLOAT_EQ(a, 2.f);
    EXPECT_FLOAT_EQ(b, 0.f);
    Run(1.f);
    EXPECT_FLOAT_EQ(a, 4.f);
    EXPECT_FLOAT_EQ(b, 1.f);
    EXPECT_TRUE(s.IsComplete());
}

}  // namespace
