/*
 * Runs the player's real gun on a straight road and checks when it fires, how its shots end, when
 * it is active and how it recoils. SetUp fixes rate, range and speed before Prepare and subscribes
 * to OnShoot before gameplay starts, so shotTimes and shots hold every shot from the first one on.
 * Shots are pooled: while the gun lives, one that has ended is inactive rather than destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/player/PlayerTestWorld.h"
#include "game/player/Projectile.h"
#include "game/player/ProjectileThrower.h"

namespace {

using playertest::World;

std::vector<std::pair<std::string, nlohmann::json>> LongRoad() {
    std::vector<nlohmann::json> roads;
    for (int i = 0; i < 4; ++i) roads.push_back(playertest::Piece("Straight40", "Road" + std::to_string(i)));
    return {{"levels/GunTestRoad", playertest::LevelTemplate(std::move(roads))}};
}

// The player's gun with fixed values: Rate 2 shots a second, Range 2 at a travel speed of 10.
class ProjectileThrowerTest : public ::testing::Test {
protected:
    World world{LongRoad()};
    std::vector<double> shotTimes;
    std::vector<engine::Handle<Projectile>> shots;

    void SetUp() override {
        // Equal minimum and maximum make the percents irrelevant, so upgrades cannot shift the
        // timings that the tests rely on.
        world.configs.GunMinRateProjectileCount = world.configs.GunMaxRateProjectileCount = 2.f;
        world.configs.GunMinRangeDistance = world.configs.GunMaxRangeDistance = 2.f;
        world.configs.ProjectileTravelSpeed = 10.f;
        world.Prepare();
        ASSERT_NE(world.Player(), nullptr);
        ASSERT_TRUE(Gun().IsInitialized());
        // Subscribed after Prepare, which creates the gun, and before StartGameplay, so the first
        // shot is not missed.
        onShoot_ = Gun().OnShoot.Subscribe([this](Projectile& p) {
            shotTimes.push_back(engine::Time::GameTime());
            shots.emplace_back(&p);
        });
        world.gameplay->StartGameplay();
    }
    ProjectileThrower& Gun() { return *world.Player()->projectileThrower; }
    // Declared after `world`, so it is destroyed first, while the gun it listens to still exists.
    engine::Subscription onShoot_;
};

TEST_F(ProjectileThrowerTest, FiresEveryHalfSecondAtRateTwoAndNeverTwiceInAFrame) {
    for (int frame = 0; frame < 60; ++frame) {
        const size_t before = shotTimes.size();
        world.Step();
        EXPECT_LE(shotTimes.size(), before + 1) << "two shots in frame " << frame;
    }
    ASSERT_GE(shotTimes.size(), 1u);
    // One or two fit, depending on how soon after the start the first shot comes.
    EXPECT_LE(shotTimes.size(), 2u) << "one second at Rate 2";
    for (size_t i = 1; i < shotTimes.size(); ++i) {
        EXPECT_GE(shotTimes[i] - shotTimes[i - 1], 0.5 - 1e-6);
        // A shot waits for the first frame after it is due, so a gap may exceed half a second by
        // up to one frame. The 1e-6 allows for rounding.
        EXPECT_LT(shotTimes[i] - shotTimes[i - 1], 0.5 + 1.0 / 60.0 + 1e-6)
            << "the interval is not carried over";
    }
    EXPECT_EQ(Gun().ShotCount(), static_cast<int>(shotTimes.size()));
}

TEST_F(ProjectileThrowerTest, StoppedGameTimeFiresNothingAndMovesNothing) {
    world.StepUntil([&] { return !shots.empty(); });
    ASSERT_TRUE(shots.front());
    const engine::Vec3 where = shots.front()->transform().Position();
    const size_t fired = shotTimes.size();
    engine::Time::SetTimeScale(0.f);
    // At normal speed 120 frames are two seconds, enough for about four more shots.
    world.Step(120);
    EXPECT_EQ(shotTimes.size(), fired);
    EXPECT_EQ(shots.front()->transform().Position(), where);
}

TEST_F(ProjectileThrowerTest, ShotShrinksAwayAtItsRangeAndGoesBackToThePool) {
    ASSERT_TRUE(world.StepUntil([&] { return !shots.empty(); }));
    // The reference stays usable after the shot ends, because the pool keeps the object.
    Projectile& shot = *shots.front();
    const double fired = shotTimes.front();
    const auto age = [&] { return engine::Time::GameTime() - fired; };
    world.StepUntil([&] { return age() >= 0.15; });
    EXPECT_FLOAT_EQ(shot.transform().LocalScale().x, 1.f)
        << "still whole before covering Range 2 at 10 a second";
    // Range 2 at speed 10 is covered after 0.2 seconds, so 0.15 lies before the shrink and 0.28
    // within it. The last wait adds the shrink time and a margin of 0.05.
    world.StepUntil([&] { return age() >= 0.28; });
    EXPECT_TRUE(shot.gameObject().ActiveSelf()) << "it keeps flying while it shrinks";
    EXPECT_LT(shot.transform().LocalScale().x, 1.f);
    world.StepUntil([&] { return age() >= 0.2 + shot.vanishDuration + 0.05; });
    EXPECT_FALSE(shot.gameObject().ActiveSelf()) << "released after the shrink";
    EXPECT_EQ(shot.AssignedPool()->CountInactive(), 1);
}

TEST_F(ProjectileThrowerTest, ShotsInFlightGoWithTheirGun) {
    ASSERT_TRUE(world.StepUntil([&] { return !shots.empty(); }));
    world.Step();
    ASSERT_TRUE(shots.front() && shots.front()->gameObject().ActiveSelf());
    // Destroys the player while the shot is still flying; the 60 frames after it are longer than
    // the shot would have lived.
    world.scene.Destroy(&world.Player()->gameObject());
    world.Step(60);
    EXPECT_FALSE(shots.front()) << "the flying shot was destroyed with its gun";
    EXPECT_EQ(world.log.Count(engine::LogLevel::Error, "ObjectPool"), 0u)
        << "nothing came back to a dead pool";
}

TEST_F(ProjectileThrowerTest, GunFollowsThePlayerAndIsSilentInTheMiniGame) {
    EXPECT_TRUE(Gun().IsActive());
    world.Player()->ChangeStageMode(GameplayStage::MiniGame);
    EXPECT_FALSE(Gun().IsActive());
    world.Player()->ChangeStageMode(GameplayStage::Runner);
    EXPECT_TRUE(Gun().IsActive());
    // With the player inactive, the stage change that follows must not switch the gun on by
    // itself.
    world.Player()->SetActiveState(false);
    EXPECT_FALSE(Gun().IsActive());
    world.Player()->ChangeStageMode(GameplayStage::PreEnding);
    EXPECT_FALSE(Gun().IsActive()) << "leaving the mini-game re-enables the gun only for an active player";
}

TEST_F(ProjectileThrowerTest, EachShotKicksTheGunBackAndItReturnsToRest) {
    engine::Transform& recoil = *world.Player()->recoilTransform;
    const engine::Vec3 rest = recoil.LocalPosition();
    ASSERT_TRUE(world.StepUntil([&] { return !shots.empty(); }));
    world.Step(3);
    EXPECT_LT(recoil.LocalPosition().z, rest.z - 0.05f) << "pushed back";
    // Together with the 3 frames before, this is about 0.38 seconds after the shot. The next one
    // comes at 0.5, so no new kick disturbs the rest position.
    world.Step(20);
    EXPECT_LT(glm::distance(recoil.LocalPosition(), rest), 1e-5f);
}

}  // namespace
