/*
 * Drives a CharacterController through small scenes and checks where it ends up and whether it
 * reports ground. Most tests build ground and boxes, make a player whose position is at its feet,
 * and call Walk(), which moves the controller and then steps the world each frame. Others place
 * the player directly or call Move() once, to check the answers that don't depend on walking.
 */
#include <string>

#include "PhysicsFixture.h"
#include "engine/physics/CharacterController.h"

namespace physics_test {
namespace {

class CharacterControllerTest : public PhysicsTest {
protected:
    CharacterController* MakePlayer(const Vec3& feet, int layer = 0) {
        GameObject* go = scene.CreateGameObject("Player");
        go->SetLayer(layer);
        go->transform().SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        // With height 2 and the centre 1 up, the capsule's lowest point falls exactly on the
        // object's position, which is why Feet() can return that position.
        cc->SetRadius(0.4f);
        cc->SetHeight(2.f);
        cc->SetCenter({0.f, 1.f, 0.f});
        return cc;
    }
    // The game's way: keep falling speed while in the air, drop it on the ground.
    void Walk(CharacterController* cc, const Vec3& velocity, int frames) {
        for (int i = 0; i < frames; ++i) {
            // IsGrounded() is asked before the move, so the frame that lands still carries its
            // falling speed and the next one starts from 0.
            fallSpeed_ = cc->IsGrounded() ? 0.f : fallSpeed_ + World().Gravity().y * Time::FixedDeltaTime;
            cc->Move((velocity + Vec3(0.f, fallSpeed_, 0.f)) * Time::FixedDeltaTime);
            Step();
        }
    }
    Vec3 Feet(CharacterController* cc) const { return cc->transform().Position(); }

private:
    // Lives on between calls to Walk(), so a fall split over two calls goes on at the speed
    // already reached.
    float fallSpeed_ = 0.f;
};

TEST_F(CharacterControllerTest, FallsAndLandsOnTheGround_GroundedOnlyThen) {
    Ground();
    CharacterController* cc = MakePlayer({0.f, 3.f, 0.f});
    EXPECT_FALSE(cc->IsGrounded());
    Walk(cc, Vec3(0.f), 5);
    EXPECT_FALSE(cc->IsGrounded()) << "still in the air";
    Walk(cc, Vec3(0.f), 60);
    EXPECT_TRUE(cc->IsGrounded());
    EXPECT_NEAR(Feet(cc).y, 0.f, 3.f * cc->SkinWidth());
    EXPECT_GE(Feet(cc).y, 0.f) << "never sinks into the ground";
}

TEST_F(CharacterControllerTest, StopsAtAWall) {
    Ground();
    Box("Wall", {0.f, 2.f, 5.f}, {10.f, 4.f, 1.f});
    CharacterController* cc = MakePlayer({0.f, 0.01f, 0.f});
    Walk(cc, {0.f, 0.f, 8.f}, 60);
    // The wall is 1 thick around z = 5, so its near face is at 4.5, and the radius of 0.4 stops
    // the feet at 4.1.
    EXPECT_NEAR(Feet(cc).z, 4.5f - 0.4f, 3.f * cc->SkinWidth());
    EXPECT_LE(Feet(cc).z, 4.1f);
    EXPECT_NE(cc->LastCollisionFlags() & CollisionSides, 0);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, SlidesAlongAWall) {
    Ground();
    Box("Wall", {0.f, 2.f, 5.f}, {40.f, 4.f, 1.f});
    CharacterController* cc = MakePlayer({0.f, 0.01f, 3.9f});
    Walk(cc, {5.f, 0.f, 5.f}, 50);
    EXPECT_LE(Feet(cc).z, 4.1f) << "the wall holds";
    // The expected 5 is a speed of 5 held for one second, which 50 frames make up at a fixed step
    // of 0.02.
    EXPECT_NEAR(Feet(cc).x, 5.f, 0.1f) << "the part along the wall is kept";
}

TEST_F(CharacterControllerTest, TriggersAndIgnoredLayersDoNotBlock_TriggersStillFire) {
    Ground();
    GameObject* gate = Box("Gate", {0.f, 1.f, 3.f}, {4.f, 2.f, 0.1f}, 0, true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    Box("Ghost", {0.f, 1.f, 6.f}, {4.f, 2.f, 0.5f}, 9);
    // The ghost is solid, so only this pair of layers lets the player through. The gate is on
    // layer 0 and lets it pass because it is a trigger.
    World().IgnoreLayerCollision(8, 9);
    CharacterController* cc = MakePlayer({0.f, 0.01f, 0.f}, 8);
    Walk(cc, {0.f, 0.f, 8.f}, 75);
    EXPECT_GT(Feet(cc).z, 9.f);
    EXPECT_EQ(gateLog->Count("TriggerEnter"), 1);
    EXPECT_EQ(gateLog->Count("TriggerExit"), 1);
}

TEST_F(CharacterControllerTest, Disabled_MoveDoesNothing_TeleportSkipsTheSweep) {
    Ground();
    Box("Wall", {0.f, 2.f, 5.f}, {10.f, 4.f, 1.f});
    CharacterController* cc = MakePlayer({0.f, 0.01f, 0.f});
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0.f, 0.f, 1.f}), CollisionNone);
    cc->Move({0.f, 0.f, 1.f});
    // Exact equality: a disabled controller must not shift at all, not even to settle the 0.01
    // above the ground.
    EXPECT_EQ(Feet(cc), Vec3(0.f, 0.01f, 0.f));
    cc->transform().SetPosition({0.f, 0.01f, 8.f});  // across the wall
    cc->SetEnabled(true);
    Walk(cc, Vec3(0.f), 3);
    EXPECT_NEAR(Feet(cc).z, 8.f, 1e-4f);
    EXPECT_TRUE(cc->IsGrounded());
}

TEST_F(CharacterControllerTest, GroundAnswer_FollowsTheCapsuleWhereverItIsPut) {
    Ground();
    Box("Ledge", {0.f, 1.5f, 10.f}, {4.f, 1.f, 4.f});
    CharacterController* cc = MakePlayer({0.f, 0.01f, 0.f});
    Walk(cc, Vec3(0.f), 2);
    ASSERT_TRUE(cc->IsGrounded());
    // No Move() is called from here on, so each answer has to follow from the current pose and
    // shape, not from a result kept from the last move.
    cc->transform().SetRotation(glm::angleAxis(1.f, math::Up));
    EXPECT_TRUE(cc->IsGrounded()) << "turning in place";
    cc->transform().SetPosition({0.f, 3.f, 0.f});
    EXPECT_FALSE(cc->IsGrounded()) << "lifted into the air";
    // The ledge's top is at 1.5 + 0.5 = 2, so the feet hover 0.01 above it, close enough to count
    // as grounded.
    cc->transform().SetPosition({0.f, 2.01f, 10.f});
    EXPECT_TRUE(cc->IsGrounded()) << "put on the ledge";
    // Raising the centre by 1 lifts the capsule's bottom to 3.01 while the object stays where it
    // is.
    cc->SetCenter({0.f, 2.f, 0.f});
    EXPECT_FALSE(cc->IsGrounded()) << "the capsule raised off it";
}

TEST_F(CharacterControllerTest, StartingInsideABox_MovesOut) {
    Ground();
    Box("Block", {0.f, 1.f, 0.3f}, {4.f, 2.f, 1.f});
    CharacterController* cc = MakePlayer({0.f, 0.01f, -0.5f});
    // The block's near face is at -0.2 and the capsule reaches z = -0.1, so they overlap by 0.1. A
    // zero move must still resolve that.
    cc->Move(Vec3(0.f));
    EXPECT_LE(Feet(cc).z, -0.2f - 0.4f + 1e-3f) << "pushed out of the block's near face";
}

TEST_F(CharacterControllerTest, NonFiniteMove_IsRefused) {
    CharacterController* cc = MakePlayer({0.f, 0.f, 0.f});
    EXPECT_EQ(cc->Move({std::nanf(""), 0.f, 0.f}), CollisionNone);
    // The refusal is reported exactly once, and the NaN must not reach the position.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(Feet(cc), Vec3(0.f));
}

}  // namespace
}  // namespace physics_test
