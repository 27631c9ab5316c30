/*
 * Drives a runner follower along a chain of roads frame by frame and checks how far it advances,
 * how it steers and turns, and which events it raises. In a frame the drag input turns finger
 * movement into a move input for the follower; the follower uses it to change its road distance
 * and offset, then eases its transform toward the road point these give. Tests that write the move
 * input by hand leave the input component out, as it would overwrite their value. Follower and
 * input are switched on separately, and the follower has to be initialised with a level that
 * already has its roads.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/runner/RunnerFollower_Transform.h"
#include "game/runner/RunnerTestLevel.h"

namespace {

using engine::ScriptedInput;
using engine::Vec2;
using engine::Vec3;
using runnertest::LogLines;
using runnertest::TestLevel;

// The frame length behind the numbers in these tests: at speed 10 a frame advances 1/6 of a unit,
// and 60 frames advance 10.
constexpr float Dt = 1.f / 60.f;

// A follower on a chain of straights, with its drag input (unless the test writes the move input
// itself), at 160 dots per inch.
struct FollowerLevel : TestLevel {
    RunnerFollower_Transform* follower = nullptr;
    // Stays null when the level is built with withInput false.
    RunnerFollowerInput* input = nullptr;

    explicit FollowerLevel(std::vector<float> lengths = {100.f}, float width = 10.f, bool withInput = true) {
        for (float length : lengths) AddStraight(length, width);
        // The roads are chained before the follower is initialised, since it is handed the
        // finished level.
        Initialize();
        engine::GameObject* player = scene.CreateGameObject("Player");
        follower = player->AddComponent<RunnerFollower_Transform>();
        follower->moveTweenSpeed = 10.f;
        if (withInput) {
            input = player->AddComponent<RunnerFollowerInput>();
            input->runnerFollower = follower;
        }
        follower->Initialize(level);
        // The scripted screen is static and outlives a test, so each level sets it again in case
        // an earlier drag case left another density.
        ScriptedInput::SetScreen(540, 960, 160.f);
    }
    // Switches on both halves, which a normal advance needs. It may be called only on a level
    // built with its input, because the pointer is used unchecked.
    void Activate() {
        follower->SetActiveState(true);
        input->SetActiveState(true);
    }
};

TEST(RunnerFollower, InitialisationMakesThePivotAndTheSpeed) {
    FollowerLevel t;
    ASSERT_NE(t.follower->RoadPivotTransform(), nullptr);
    EXPECT_EQ(t.follower->RoadPivotTransform()->gameObject().Name(), "RoadPivot");
    // As a child of the follower, the pivot is carried along when the follower moves.
    EXPECT_EQ(t.follower->RoadPivotTransform()->Parent(), &t.follower->transform());
    EXPECT_EQ(t.follower->FinalSpeed().FinalValue(), t.follower->baseMovementSpeed);
    EXPECT_TRUE(t.follower->IsInitialized());
    // Initialising does not start the run; SetActiveState has to follow.
    EXPECT_FALSE(t.follower->IsActive());
    EXPECT_EQ(t.follower->RunnerLevel(), t.level);
}

TEST(RunnerFollower, WithoutALevelItLogsAndStaysStill) {
    engine::Scene scene;
    LogLines log;
    auto* follower = scene.CreateGameObject("Player")->AddComponent<RunnerFollower_Transform>();
    follower->Initialize(nullptr);
    follower->SetActiveState(true);
    follower->SetCurrentMoveInput({0.f, 1.f});
    // There is no TestLevel here to step, so time and scene are advanced by hand. Even switched on
    // and given a forward input, a follower without a level stays where it is, and ten frames add
    // no further error.
    for (int i = 0; i < 10; ++i) {
        engine::Time::Advance(Dt);
        scene.Tick();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Runner Level reference is null!"), 1u);
    EXPECT_FALSE(follower->IsInitialized());
    EXPECT_EQ(follower->ActiveRoadDistance(), 0.f);
    EXPECT_EQ(follower->transform().Position(), Vec3(0.f));
}

TEST(RunnerFollower, AdvancesOnlyWhenItAndItsInputAreActive) {
    struct Case {
        const char* name;
        bool followerActive, inputActive;
        MoveDirection direction;
        float expectedDistance;  // after 60 frames at speed 10 from 50
    };
    // With the input off, the move input is zero and a forward follower stands still. Backward
    // depends on the follower alone: switched off, it slides 10 * 0.5 * 1 s = 5 back to 45;
    // switched on, it advances to 60 even without input.
    const Case cases[] = {
        {"both active", true, true, MoveDirection::Forward, 60.f},
        {"input inactive", true, false, MoveDirection::Forward, 50.f},
        {"follower inactive", false, true, MoveDirection::Forward, 50.f},
        {"inactive and backward slides back at half speed", false, false, MoveDirection::Backward, 45.f},
        {"active and backward", true, false, MoveDirection::Backward, 60.f},
    };
    for (const Case& c : cases) {
        FollowerLevel t;
        // Starting in the middle of the 100 units leaves room in both directions, so no case runs
        // into an end of the road.
        t.follower->TeleportToPosition(50.f, 0.f);
        t.follower->SetActiveState(c.followerActive);
        t.input->SetActiveState(c.inputActive);
        t.follower->SetMoveDirection(c.direction);
        t.Step(60);
        EXPECT_NEAR(t.follower->ActiveRoadDistance(), c.expectedDistance, 1e-3f) << c.name;
    }
}

TEST(RunnerFollower, MoveInputOfNoLengthIsStoredAsZero) {
    FollowerLevel t;
    // The squares of 1e-30 underflow to 0 in a float, so the vector's length is 0 although its
    // components are not.
    t.follower->SetCurrentMoveInput({1e-30f, 1e-30f});
    EXPECT_EQ(t.follower->CurrentMoveInput(), Vec2(0.f));
    t.follower->SetCurrentMoveInput({0.5f, 1.f});
    EXPECT_EQ(t.follower->CurrentMoveInput(), Vec2(0.5f, 1.f));
}

// One drag per case: the finger goes down, then moves by `delta` pixels in a single frame.
struct DragCase {
    const char* name;
    Vec2 delta;
    float dpi;
    // In inches; a drag of this length counts as a full input of 1.
    float radius;
    float expectedX;
    // Length of the whole drag vector, which also shows the vertical part that expectedX leaves
    // out.
    float expectedLength;
};

Vec2 DragOnce(FollowerLevel& t, const DragCase& c) {
    ScriptedInput::SetScreen(540, 960, c.dpi);
    t.input->inputRadiusInch = c.radius;
    const Vec2 start{100.f, 400.f};
    ScriptedInput::Press(start);
    // The press gets a frame of its own, since a drag is the movement from one frame to the next
    // and the first frame has nothing to compare with.
    t.Step();
    EXPECT_EQ(t.follower->CurrentMoveInput().x, 0.f) << c.name << ": the frame the finger goes down";
    ScriptedInput::Move(start + c.delta);
    engine::Input::BeginFrame();
    // Read directly between BeginFrame and EndFrame instead of through a step, because the
    // follower's move input keeps only the sideways part of the drag.
    const Vec2 drag = t.input->ReadDragInput();
    engine::Input::EndFrame();
    return drag;
}

TEST(RunnerFollowerInput, DragsAreMeasuredInInchesAndLimitedAsAVector) {
    // The input is pixels / density / radius: 320 / 160 / 2 = 1, and 200 / 160 / 2 = 0.625. The
    // diagonal comes to (1, 1), length 1.414, and is scaled down as a whole to 0.7071 each way;
    // limiting each axis by itself would leave it at (1, 1). A radius of 0 or less must give zero
    // rather than a division by zero or a reversed drag.
    const DragCase cases[] = {
        {"exactly the radius to the right", {320.f, 0.f}, 160.f, 2.f, 1.f, 1.f},
        {"half the radius to the left", {-160.f, 0.f}, 160.f, 2.f, -0.5f, 0.5f},
        {"the same inches at twice the density", {640.f, 0.f}, 320.f, 2.f, 1.f, 1.f},
        {"beyond the radius is limited to 1", {1000.f, 0.f}, 160.f, 2.f, 1.f, 1.f},
        {"a diagonal beyond the radius keeps its direction", {320.f, 320.f}, 160.f, 2.f, 0.70710678f, 1.f},
        {"vertical drags give no steering", {0.f, 200.f}, 160.f, 2.f, 0.f, 0.625f},
        {"an unknown density reads as 160", {320.f, 0.f}, 0.f, 2.f, 1.f, 1.f},
        {"a radius of 0 gives no input", {320.f, 0.f}, 160.f, 0.f, 0.f, 0.f},
        {"a negative radius gives no input", {320.f, 0.f}, 160.f, -1.f, 0.f, 0.f},
        {"no movement", {0.f, 0.f}, 160.f, 2.f, 0.f, 0.f},
    };
    for (const DragCase& c : cases) {
        FollowerLevel t;
        t.Activate();
        const Vec2 drag = DragOnce(t, c);
        EXPECT_NEAR(drag.x, c.expectedX, 1e-5f) << c.name;
        EXPECT_NEAR(glm::length(drag), c.expectedLength, 1e-5f) << c.name;
        EXPECT_TRUE(std::isfinite(drag.x) && std::isfinite(drag.y)) << c.name;
    }
}

TEST(RunnerFollowerInput, DragOfTheRadiusShiftsTheOffsetByLateralSpeedOverWidth) {
    FollowerLevel t({100.f}, 10.f);
    t.follower->lateralSpeed = 2.f;
    t.Activate();
    t.follower->TeleportToPosition(10.f, 0.f);
    ScriptedInput::Press({100.f, 400.f});
    t.Step();
    EXPECT_EQ(t.follower->ActiveRoadOffset(), 0.f);
    // 320 pixels at 160 per inch are 2 inches, read as a full drag of 1 to the right.
    ScriptedInput::Move({420.f, 400.f});
    t.Step();
    EXPECT_FLOAT_EQ(t.follower->CurrentMoveInput().x, 1.f);
    EXPECT_FLOAT_EQ(t.follower->CurrentMoveInput().y, 1.f);
    // The shift is drag times lateralSpeed over road width, 1 * 2 / 10 = 0.2. Frame time plays no
    // part, since the drag is already a movement and not a rate; multiplied by 1/60 it would be
    // only about 0.003.
    EXPECT_NEAR(t.follower->ActiveRoadOffset(), 2.f / 10.f, 1e-6f);
    t.Step();
    EXPECT_NEAR(t.follower->ActiveRoadOffset(), 0.2f, 1e-6f) << "a held, unmoving finger shifts nothing";
    ScriptedInput::Release();
    t.Step(2);
    EXPECT_EQ(t.follower->CurrentMoveInput().x, 0.f);
}

TEST(RunnerFollowerInput, InactiveInputWritesZeroAndAutoActivateTurnsItOn) {
    FollowerLevel t;
    t.follower->SetActiveState(true);
    // A value that neither an idle nor an active input would write, so the zero after the step
    // must come from the inactive component.
    t.follower->SetCurrentMoveInput({0.3f, 1.f});
    t.Step();
    EXPECT_EQ(t.follower->CurrentMoveInput(), Vec2(0.f));

    FollowerLevel a;
    a.input->autoActivate = true;
    a.follower->SetActiveState(true);
    a.Step();
    EXPECT_TRUE(a.input->IsActive());
    // No finger is down, so there is no steering, but y is 1: an active input runs forward by
    // itself.
    EXPECT_EQ(a.follower->CurrentMoveInput(), Vec2(0.f, 1.f));
}

TEST(RunnerFollower, OffsetStaysInsideTheEdgesWithItsWidth) {
    struct Case {
        const char* name;
        float controllerWidth;
        float steer;  // move input x every frame
        float expected;
    };
    // On a road 10 wide a width of 1 takes 0.1 off each side, leaving 0.9. A width of 12 takes
    // 1.2, more than the half road, so the limits cross: a push to the left ends at 0.2, right of
    // the centre, and a push to the right at -0.2.
    const Case cases[] = {
        {"right edge less half the width", 1.f, 5.f, 0.9f},
        {"left edge less half the width", 1.f, -5.f, -0.9f},
        {"wider than the road, pushed left, goes to min + h", 12.f, -5.f, -1.f + 1.2f},
        {"wider than the road, pushed right, goes to max - h", 12.f, 5.f, 1.f - 1.2f},
    };
    for (const Case& c : cases) {
        // Built without the drag input, which would replace the steering written below with its
        // own value in each frame.
        FollowerLevel t({100.f}, 10.f, false);
        t.follower->controllerWidth = c.controllerWidth;
        t.follower->SetActiveState(true);
        for (int i = 0; i < 10; ++i) {
            t.follower->SetCurrentMoveInput({c.steer, 1.f});
            t.Step();
        }
        EXPECT_NEAR(t.follower->ActiveRoadOffset(), c.expected, 1e-5f) << c.name;
    }
}

TEST(RunnerFollower, ZeroWidthRoadGivesNoNaN) {
    TestLevel t;
    // Steering is divided by the road width, so a width of 0 would send infinity or NaN into the
    // offset and from there into the position, where it would stay.
    t.AddRoad({{{0.f, 0.f, 0.f}, 0.f}, {{0.f, 0.f, 50.f}, 0.f}}, "Thread");
    t.Initialize();
    auto* follower = t.scene.CreateGameObject("Player")->AddComponent<RunnerFollower_Transform>();
    follower->Initialize(t.level);
    follower->SetActiveState(true);
    for (int i = 0; i < 5; ++i) {
        follower->SetCurrentMoveInput({1.f, 1.f});
        t.Step();
    }
    const Vec3 p = follower->transform().Position();
    EXPECT_TRUE(std::isfinite(follower->ActiveRoadOffset()));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(RunnerFollower, SteersTowardItsRoadPointAndFollowsWithThePivot) {
    FollowerLevel t({100.f}, 10.f);
    t.follower->moveTweenSpeed = 6.f;
    t.follower->TeleportToPosition(10.f, 0.f);
    t.Activate();
    // Set after the teleport, so the follower still stands on the centre line while its road point
    // is 0.5 * 5 = 2.5 to the right. That gap is what the step closes by a tenth.
    t.follower->SetRoadOffset(0.5f);
    int moving = 0;
    const auto onMoving = t.follower->OnMoving.Subscribe([&] { ++moving; });
    t.Step();
    const Vec3 p = t.follower->transform().Position();
    // One tenth of the way (6 / 60) toward (2.5, 0, 10 + 10/60).
    EXPECT_NEAR(p.x, 0.25f, 1e-4f);
    EXPECT_NEAR(p.z, 10.f + (10.f / 60.f) * 0.1f, 1e-4f);
    // Velocity is the distance really covered over the frame time: 0.25 units in 1/60 s is 15 per
    // second sideways, far above the running speed.
    EXPECT_NEAR(t.follower->CurrentVelocity().x, 0.25f * 60.f, 1e-2f);
    EXPECT_EQ(moving, 1);
    EXPECT_TRUE(t.follower->IsMoving());
    // The pivot is placed on the centre line, then rides along with this frame's step of its parent.
    const Vec3 pivot = t.follower->RoadPivotTransform()->Position();
    const Vec3 step = t.follower->CurrentVelocity() * Dt;
    EXPECT_NEAR(pivot.x, 0.f + step.x, 1e-4f);
    EXPECT_NEAR(pivot.z, 10.f + 10.f / 60.f + step.z, 1e-4f);
}

TEST(RunnerFollower, TurnsTowardTheRoadDirectionAtItsAngularRate) {
    TestLevel t;
    t.AddRoad(runnertest::ArcPoints(20.f, 90.f, 8.f), "Curve");
    t.Initialize();
    auto* follower = t.scene.CreateGameObject("Player")->AddComponent<RunnerFollower_Transform>();
    follower->Initialize(t.level);
    follower->TeleportToPosition(31.f, 0.f);  // about 89 degrees into the turn
    // Set after the teleport, so the turn starts from 0 degrees whichever way the teleport left it
    // facing.
    follower->transform().SetRotation(engine::math::Identity);
    follower->baseAngularSpeed = 30.f;  // half the way per frame
    // The follower is not switched on, so its distance stays at 31 and the road direction read
    // below is the one it turned toward. Turning does not need the active state.
    t.Step();
    const Vec3 forward = follower->transform().Forward();
    const float angle = std::atan2(forward.x, forward.z) * engine::math::Rad2Deg;
    const RoadPoint p = t.roads->GetRoadPoint(31.f, 0.f);
    const float roadAngle = std::atan2(p.Forward.x, p.Forward.z) * engine::math::Rad2Deg;
    // Half of about 89 degrees is roughly 44. A missing turn would give 0 and a snap to the road
    // 89, both far outside the tolerance.
    EXPECT_NEAR(angle, roadAngle / 2.f, 2.f);
}

TEST(RunnerFollower, TeleportAcrossSegmentsRaisesNoRoadChange) {
    FollowerLevel t({20.f, 20.f, 20.f});
    const auto& roads = t.roads->Roads();
    std::vector<std::pair<RoadBase*, RoadBase*>> changes;
    const auto onActiveRoadChanged = t.follower->OnActiveRoadChanged.Subscribe(
        [&](RoadBase* from, RoadBase* to) { changes.emplace_back(from, to); });

    // Three segments of 20: distance 5 is on the first and 45 on the third. The second jump skips
    // a whole segment without an event, and ActiveRoad is already right before the next step.
    t.follower->TeleportToPosition(5.f, 0.f);
    EXPECT_EQ(t.follower->ActiveRoad(), roads[0].Get());
    t.follower->TeleportToPosition(45.f, 0.3f);
    EXPECT_EQ(t.follower->ActiveRoad(), roads[2].Get());
    EXPECT_EQ(t.follower->ActiveRoadDistance(), 45.f);
    EXPECT_EQ(t.follower->ActiveRoadOffset(), 0.3f);
    // Offset 0.3 on half of width 10 is 1.5 to the right. The teleport places the transform there
    // at once, without easing, and the pivot goes to the same spot instead of the centre line.
    EXPECT_NEAR(t.follower->transform().Position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(t.follower->transform().Position().z, 45.f, 1e-3f);
    EXPECT_LT(glm::length(t.follower->RoadPivotTransform()->Position() - t.follower->transform().Position()),
              1e-5f);
    // The jump must not count as movement, or the follower would seem to run 40 units in a frame.
    EXPECT_EQ(t.follower->CurrentVelocity(), Vec3(0.f));
    EXPECT_TRUE(changes.empty());

    t.Step();  // still on the third segment: nothing to report
    EXPECT_TRUE(changes.empty());

    t.follower->SetActiveState(true);
    t.follower->TeleportToPosition(39.95f, 0.f);  // the second segment's last stretch
    EXPECT_EQ(t.follower->ActiveRoad(), roads[1].Get());
    t.input->SetActiveState(true);
    // 39.95 + 10/60 is about 40.12, just over the border at 40. Only this crossing is reported,
    // from the second segment to the third; the teleport back from the third was not.
    t.Step();
    ASSERT_EQ(changes.size(), 1u) << "the movement update reports crossing into the third";
    EXPECT_EQ(changes[0].first, roads[1].Get());
    EXPECT_EQ(changes[0].second, roads[2].Get());
}

TEST(RunnerFollower, AllRoadFinishedRepeatsEveryFrameUntilDeactivated) {
    FollowerLevel t({10.f});
    t.Activate();
    int finished = 0;
    const auto onAllRoadFinished = t.follower->OnAllRoadFinished.Subscribe([&] { ++finished; });
    // 9.9 + 10/60 is about 10.07, past the end of the 10-unit road, so the first step already
    // finishes it.
    t.follower->TeleportToPosition(9.9f, 0.f);
    t.Step();
    EXPECT_EQ(finished, 1);
    t.Step(3);
    // One event for each further frame, 1 + 3 = 4. A listener that must act once has to switch the
    // follower off or ignore the repeats.
    EXPECT_EQ(finished, 4);
    t.follower->SetActiveState(false);
    t.Step(3);
    EXPECT_EQ(finished, 4);
}

TEST(RunnerFollower, ActiveStateChangesAreReportedOnce) {
    FollowerLevel t;
    std::vector<bool> reports;
    const auto onActiveStateChanged =
        t.follower->OnActiveStateChanged.Subscribe([&](bool active) { reports.push_back(active); });
    t.follower->SetActiveState(true);
    // Sets the state it already has, so it adds no report.
    t.follower->SetActiveState(true);
    t.follower->SetActiveState(false);
    EXPECT_EQ(reports, (std::vector<bool>{true, false}));
}

TEST(RunnerFollower, SpeedModifiersChangeTheAdvance) {
    FollowerLevel t;
    t.Activate();
    // The modifier works on the final speed and leaves baseMovementSpeed alone: 10 * 2 = 20 for 30
    // frames is 10 units from the start of the road.
    t.follower->FinalSpeed().AddModifier(TavikGames::Utilities::ModifierValue::Operation::Multiply, 2.f);
    t.Step(30);
    EXPECT_NEAR(t.follower->ActiveRoadDistance(), 10.f, 1e-3f) << "speed 20 for half a second";
}

}  // namespace

// The moving test reads the horizontal speed, so a road heading toward -x or -z counts as well.
TEST(RunnerFollower, IsMovingWhicheverWayTheRoadHeads) {
    struct Heading {
        const char* name;
        std::vector<engine::SplinePoint> points;
        float startDistance;
    };
    // The last road is a quarter turn to the left, about 31.4 long. At 30 it has turned some 86
    // degrees and heads almost straight along -x, and the five frames, less than one unit, still
    // end on it.
    const std::vector<Heading> headings = {
        {"+z", runnertest::StraightPoints(40.f, 8.f), 5.f},
        {"-z", {{{0.f, 0.f, 0.f}, 8.f}, {{0.f, 0.f, -40.f}, 8.f}}, 5.f},
        {"-x", runnertest::ArcPoints(20.f, -90.f, 8.f), 30.f},
    };
    for (const Heading& heading : headings) {
        TestLevel t;
        t.AddRoad(heading.points, "Road");
        t.Initialize();
        auto* follower = t.scene.CreateGameObject("Player")->AddComponent<RunnerFollower_Transform>();
        follower->Initialize(t.level);
        follower->TeleportToPosition(heading.startDistance, 0.f);
        follower->SetActiveState(true);
        // Written once for five frames: without a drag input on the object nothing resets it
        // between steps.
        follower->SetCurrentMoveInput({0.f, 1.f});
        t.Step(5);
        EXPECT_TRUE(follower->IsMoving())
            << "heading " << heading.name << ", velocity " << follower->CurrentVelocity().x << ", "
            << follower->CurrentVelocity().z;
    }
}
