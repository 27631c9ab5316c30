/*
 * Runs the main player in a small test world and checks how it steers the road follower, the
 * input, the gun stats, the hand IK and the animation. Configuration is written first, Prepare
 * then builds the player, StartGameplay sets it running and Step advances frames, with 30 steps
 * making half a second. Hits, death, trigger contacts and the end of the road each stop the player
 * by way of its active state. Just the knock-back starts it again, through a timer that first
 * checks whether the player is still there and alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Animator.h"
#include "engine/render/RendererComponent.h"
#include "game/player/IKController.h"
#include "game/player/PlayerAnimatorController.h"
#include "game/player/PlayerTestWorld.h"
#include "game/runner/RunnerFollowerInput.h"

namespace {

using playertest::World;

std::vector<std::pair<std::string, nlohmann::json>> OneLongRoad() {
    std::vector<nlohmann::json> roads;
    // Five road pieces in a row are long enough for the running tests, and the test for the end of
    // the level teleports to distance 199 to skip nearly all of it.
    for (int i = 0; i < 5; ++i) roads.push_back(playertest::Piece("Straight40", "Road" + std::to_string(i)));
    return {{"levels/PlayerTestRoad", playertest::LevelTemplate(std::move(roads))}};
}

class PlayerControllerTest : public ::testing::Test {
protected:
    World world{OneLongRoad()};

    // The speeds and the input radius are set before Prepare because the player and its follower
    // take them over while they are built. A fatal failure here makes GoogleTest skip the test
    // body, so the accessors below do not dereference a null player.
    void SetUp() override {
        world.configs.MainPlayerRunnerForwardSpeed = 6.f;
        world.configs.MainPlayerAngularSpeed = 15.f;
        world.configs.MainPlayerInputRadiusInInch = 1.5f;
        world.Prepare();
        ASSERT_NE(world.Player(), nullptr) << "the player template did not build";
    }
    // The player is looked up on each call and not cached, since unloading the gameplay destroys
    // it.
    MainPlayerController& Player() { return *world.Player(); }
    RunnerFollowerBase& Follower() { return *world.Follower(); }
};

TEST_F(PlayerControllerTest, StartsInactiveWithTheConfiguredFollowerSettings) {
    EXPECT_TRUE(Player().IsInitialized());
    EXPECT_FALSE(Player().IsActive());
    EXPECT_TRUE(Follower().IsInitialized());
    EXPECT_FALSE(Follower().IsActive());
    EXPECT_FLOAT_EQ(Follower().baseMovementSpeed, 6.f);
    EXPECT_FLOAT_EQ(Follower().baseAngularSpeed, 15.f);
    EXPECT_FLOAT_EQ(Player().runnerFollowerInput->inputRadiusInch, 1.5f);
    EXPECT_FLOAT_EQ(Follower().ActiveRoadDistance(), world.configs.MainPlayerStartDistance);

    // Half a second of frames must leave the distance unchanged, because nothing has activated the
    // player yet.
    const float before = Follower().ActiveRoadDistance();
    world.Step(30);
    EXPECT_FLOAT_EQ(Follower().ActiveRoadDistance(), before) << "an inactive player does not run";
}

// The gun's upgrade percents follow the Power, Rate and Range items, at creation and on each level.
TEST(PlayerControllerUpgrades, GunStatsFollowTheirUpgradeItems) {
    // The world is built by hand here because the effects and the stored range level have to be in
    // place before Prepare. Effects are indexed by level: power at level 0 reads 10, and range,
    // upgraded once, reads 90.
    World world(OneLongRoad());
    world.upgrades->GetUpgradeItem<PowerUpgradeItem>()->Effects = {10.f, 30.f};
    world.upgrades->GetUpgradeItem<RateUpgradeItem>()->Effects = {20.f, 25.f};
    world.upgrades->GetUpgradeItem<RangeUpgradeItem>()->Effects = {40.f, 90.f};
    world.upgrades->GetUpgradeItem<RangeUpgradeItem>()->ApplyUpgradeOneLevel();
    world.Prepare();
    ProjectileThrowerStats& stats = world.Player()->projectileThrower->Stats();
    EXPECT_FLOAT_EQ(stats.Power().UpgradePercent(), 10.f);
    EXPECT_FLOAT_EQ(stats.Rate().UpgradePercent(), 20.f);
    EXPECT_FLOAT_EQ(stats.Range().UpgradePercent(), 90.f) << "the stored level counts at creation";

    // These upgrades happen with the player already built, so the new percents can reach the stats
    // just through the items' OnUpgraded events.
    world.upgrades->GetUpgradeItem<PowerUpgradeItem>()->ApplyUpgradeOneLevel();
    world.upgrades->GetUpgradeItem<RateUpgradeItem>()->ApplyUpgradeOneLevel();
    EXPECT_FLOAT_EQ(stats.Power().UpgradePercent(), 30.f);
    EXPECT_FLOAT_EQ(stats.Rate().UpgradePercent(), 25.f);

    world.gameplay->UnloadGameplay();
    // A frame passes after the unload so the player is gone when the next upgrade is applied. Its
    // subscription must be gone too, which the count of 1 below confirms.
    world.Step();
    world.upgrades->GetUpgradeItem<PowerUpgradeItem>()->ApplyUpgradeOneLevel();  // no player left to tell
    EXPECT_EQ(world.upgrades->GetUpgradeItem<PowerUpgradeItem>()->OnUpgraded.Count(), 1u)
        << "only the controller still listens";
}

TEST(PlayerControllerHand, HandMeshShowsOnlyWithoutTheFakeGun) {
    for (const bool fakeGun : {true, false}) {
        // Each round needs its own world, as the flag has to be set before Prepare builds the
        // player.
        World world(OneLongRoad());
        world.configs.EnableMainPlayerFakeGun = fakeGun;
        world.Prepare();
        ASSERT_NE(world.Player(), nullptr);
        ASSERT_TRUE(world.Player()->handMeshRenderer) << "the template names the hand";
        EXPECT_EQ(world.Player()->handMeshRenderer->Enabled(), !fakeGun) << "fake gun " << fakeGun;
    }
}

TEST_F(PlayerControllerTest, HandsReachForTheGripPointsInTheIKPass) {
    ASSERT_TRUE(Player().ikController);
    auto* animator = Player().ikController->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The goals are written during the pass, so the weights and positions are read after it. The
    // grip points are compared in world space.
    animator->RunIKPass(0);
    const auto& left = animator->GetIKGoal(engine::AvatarIKGoal::LeftHand);
    const auto& right = animator->GetIKGoal(engine::AvatarIKGoal::RightHand);
    EXPECT_FLOAT_EQ(left.positionWeight, 1.f);
    EXPECT_FLOAT_EQ(right.positionWeight, 1.f);
    EXPECT_LT(glm::distance(left.position, Player().gunLeftHandPoint->Position()), 1e-4f);
    EXPECT_LT(glm::distance(right.position, Player().gunRightHandPoint->Position()), 1e-4f);
}

// Each stage's speeds, steering and centring, with configuration values that tell them apart.
struct StageModeCase {
    GameplayStage stage;
    // When true, the stage has to bring the road offset back to 0; otherwise the 0.6 set before
    // the change must survive.
    bool centred;
    float baseSpeed;
    float lateralSpeed;
    float moveTweenSpeed;
};

std::string StageName(GameplayStage stage) {
    // The array is indexed by the enum's numeric value, so it must keep the enum's order and grow
    // with it. The strings also become test name suffixes, where GoogleTest accepts just letters,
    // digits and underscores.
    static const char* const names[] = {"None", "Runner", "PreEnding", "MiniGame"};
    return names[static_cast<int>(stage)];
}

// WithParamInterface adds the parameter alone. TestWithParam would bring in a second
// ::testing::Test base beside the one from PlayerControllerTest.
class PlayerStageModeTest : public PlayerControllerTest,
                            public ::testing::WithParamInterface<StageModeCase> {};

TEST_P(PlayerStageModeTest, AppliesTheStagesSpeedsAndSteering) {
    const StageModeCase& c = GetParam();
    // These values are written after Prepare and the forward speed differs from the 6 of SetUp, so
    // the test passes just if ChangeStageMode reads the configuration when it is called.
    world.configs.MainPlayerRunnerForwardSpeed = 8.f;
    world.configs.MainPlayerRunnerLateralSpeed = 25.f;
    world.configs.MainPlayerRunnerMoveTweenSpeed = 9.f;
    world.configs.MainPlayerMiniGameForwardSpeed = 2.f;
    world.configs.MainPlayerMiniGameMoveTweenSpeed = 4.f;
    // The offset must not be 0, or a centred stage could not be told from one that leaves the
    // player where it is.
    Follower().SetRoadOffset(0.6f);

    Player().ChangeStageMode(c.stage);

    EXPECT_FLOAT_EQ(Follower().ActiveRoadOffset(), c.centred ? 0.f : 0.6f);
    EXPECT_FLOAT_EQ(Follower().FinalSpeed().BaseValue(), c.baseSpeed);
    EXPECT_FLOAT_EQ(Follower().lateralSpeed, c.lateralSpeed);
    EXPECT_FLOAT_EQ(Follower().moveTweenSpeed, c.moveTweenSpeed);
}

// The first three stages share the runner values. The mini game centres the player and sets the
// lateral speed to 0, which takes steering away.
INSTANTIATE_TEST_SUITE_P(Stages, PlayerStageModeTest,
                         ::testing::Values(StageModeCase{GameplayStage::None, false, 8.f, 25.f, 9.f},
                                           StageModeCase{GameplayStage::Runner, false, 8.f, 25.f, 9.f},
                                           StageModeCase{GameplayStage::PreEnding, false, 8.f, 25.f, 9.f},
                                           StageModeCase{GameplayStage::MiniGame, true, 2.f, 0.f, 4.f}),
                         [](const auto& info) { return StageName(info.param.stage); });

TEST_F(PlayerControllerTest, LeavingTheMiniGameRestoresSteering) {
    // The mini game sets the lateral speed to 0, so a change back that restored the forward speed
    // alone would leave a player who cannot steer.
    Player().ChangeStageMode(GameplayStage::MiniGame);
    Player().ChangeStageMode(GameplayStage::Runner);
    EXPECT_FLOAT_EQ(Follower().lateralSpeed, world.configs.MainPlayerRunnerLateralSpeed);
    EXPECT_FLOAT_EQ(Follower().FinalSpeed().BaseValue(), world.configs.MainPlayerRunnerForwardSpeed);
}

TEST_F(PlayerControllerTest, ActiveStateDrivesFollowerAndInput) {
    Player().SetActiveState(true);
    EXPECT_TRUE(Follower().IsActive());
    EXPECT_TRUE(Player().runnerFollowerInput->IsActive());
    Player().SetActiveState(false);
    EXPECT_FALSE(Follower().IsActive());
    EXPECT_FALSE(Player().runnerFollowerInput->IsActive());
}

TEST_F(PlayerControllerTest, RunningSetsTheMovingAnimation) {
    auto* animator = Player().playerAnimatorController->animator.Get();
    ASSERT_NE(animator, nullptr);
    world.gameplay->StartGameplay();
    world.Step(30);
    EXPECT_TRUE(animator->GetBool(PlayerAnimatorController::IsMovingAnimParam()));
    Player().SetActiveState(false);
    // The flag is updated as frames run and not inside SetActiveState, so the world is stepped
    // before it is read.
    world.Step(2);
    EXPECT_FALSE(animator->GetBool(PlayerAnimatorController::IsMovingAnimParam()));
}

// Knock-back: the player stops, slides back, and the first timer to fire wakes it.
TEST_F(PlayerControllerTest, TwoHitsStartTwoTimersAndTheFirstReactivates) {
    world.gameplay->StartGameplay();
    world.Step(30);
    auto* animator = Player().playerAnimatorController->animator.Get();

    // The hit is given no obstacle, so the knock-back must work without one.
    Player().ObstacleHit(nullptr);
    EXPECT_TRUE(Player().IsUnderObstacleHitEffect());
    EXPECT_FALSE(Player().IsActive());
    EXPECT_FALSE(Follower().IsActive());
    EXPECT_EQ(Follower().CurrentMoveDirection(), MoveDirection::Backward);
    // Consuming the trigger shows that the hit animation was requested and clears it again.
    EXPECT_TRUE(animator->ConsumeTrigger(PlayerAnimatorController::IsHitAnimParam()));
    const float hitDistance = Follower().ActiveRoadDistance();

    world.Step(30);  // 0.5 s
    EXPECT_LT(Follower().ActiveRoadDistance(), hitDistance) << "slides back while knocked";
    Player().ObstacleHit(nullptr);

    // 30 + 31 = 61 steps have passed since the first hit, just over the one second of its timer,
    // while the second timer has run for 31 steps.
    world.Step(31);  // the first timer is due
    EXPECT_TRUE(Player().IsActive()) << "the first timer reactivates";
    EXPECT_FALSE(Player().IsUnderObstacleHitEffect());
    EXPECT_EQ(Follower().CurrentMoveDirection(), MoveDirection::Forward);

    const float resumed = Follower().ActiveRoadDistance();
    // The second timer is now 62 steps old and has fired. It must not stop the player or turn the
    // run around, so the distance has to keep growing.
    world.Step(31);  // the second timer fires into an active player
    EXPECT_TRUE(Player().IsActive());
    EXPECT_GT(Follower().ActiveRoadDistance(), resumed) << "runs forward again";
}

TEST_F(PlayerControllerTest, DeathDuringKnockBackKeepsThePlayerStopped) {
    world.gameplay->StartGameplay();
    world.Step(5);
    Player().ObstacleHit(nullptr);
    Player().Die();
    // 90 steps are 1.5 seconds, well past the timer. The hit flag that stays set is the proof that
    // the timer callback left a dead player alone.
    world.Step(90);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_FALSE(Player().IsActive());
    EXPECT_TRUE(Player().IsUnderObstacleHitEffect()) << "the timer found the player dead and did nothing";
}

TEST_F(PlayerControllerTest, PlayerDestroyedDuringKnockBackIsNeverWoken) {
    world.gameplay->StartGameplay();
    world.Step(5);
    Player().ObstacleHit(nullptr);
    // Unloading destroys the player while its timer is still pending, so the callback has to
    // notice that its target is gone.
    world.gameplay->UnloadGameplay();
    world.Step(90);  // the timer would be due; it must not reach the destroyed player
    EXPECT_EQ(world.Player(), nullptr);
}

TEST_F(PlayerControllerTest, DiesOnceAndStopsForGood) {
    int deaths = 0;
    const auto onDeath = Player().OnDeath.Subscribe([&] { ++deaths; });
    world.gameplay->StartGameplay();
    world.Step(5);
    Player().Die();
    // A second call must change nothing, so OnDeath is raised once.
    Player().Die();
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(Player().IsDead());
    EXPECT_FALSE(Player().IsActive());
    EXPECT_FALSE(Follower().Enabled());
    // The position is taken after death and compared half a second later. The follower component
    // is disabled and not just inactive, so no movement is left over.
    const engine::Vec3 position = Player().transform().Position();
    world.Step(30);
    EXPECT_EQ(Player().transform().Position(), position);
}

// Only a pre-ending block stops the run; gate and obstacle volumes without their pieces are passed.
TEST(PlayerControllerContacts, TouchingATriggerActsByItsLayer) {
    struct Case {
        const char* layer;
        bool stops;
    };
    for (const Case& c : {Case{"PreEndingBreakable", true}, Case{"MathGate", false}, Case{"Obstacle", false},
                          Case{"Default", false}}) {
        SCOPED_TRACE(c.layer);
        // A new world for each layer keeps a player who died in one case from affecting the next.
        World world(OneLongRoad());
        world.Prepare();
        world.AddTriggerBlock(c.layer, 15.f);
        world.gameplay->StartGameplay();
        // The run ends when the player dies or has clearly passed the block at 15. The limit of
        // 600 steps, 10 seconds, keeps a player who gets stuck from hanging the test.
        world.StepUntil(
            [&] { return world.Player()->IsDead() || world.Player()->transform().Position().z > 20.f; }, 600);
        EXPECT_EQ(world.Player()->IsDead(), c.stops);
        EXPECT_EQ(world.Player()->IsActive(), !c.stops);
        if (c.stops) {
            EXPECT_LT(world.Player()->transform().Position().z, 16.f) << "stopped at the block";
        }
    }
}

TEST_F(PlayerControllerTest, ReachingTheEndStopsThePlayerAndReportsOnce) {
    int finished = 0;
    const auto onLevelFinished = Player().OnLevelFinished.Subscribe([&] { ++finished; });
    // The player is activated directly, without StartGameplay, which is enough for the follower to
    // move.
    Player().SetActiveState(true);
    // At 6 units a second the 60 steps cover about 6 units, enough to run over the end from 199.
    // The first end event has to deactivate the player, and with it the follower, or the count
    // would rise on later frames.
    Follower().TeleportToPosition(199.f, 0.f);
    world.Step(60);
    EXPECT_EQ(finished, 1) << "the follower repeats its end event only while active";
    EXPECT_FALSE(Player().IsActive());
    // Finishing and dying both end the run, but just a death may set the dead state.
    EXPECT_FALSE(Player().IsDead());
}

}  // namespace
