/*
 * Tests the breakable block of the ending road and the money stack hidden inside it. BlockWorld
 * instantiates the shipped template and initialises it with a health and a reward; damage then
 * comes from direct TakeDamage calls or from a real projectile flying into the block. Health and
 * its label change at once, while sinking, the stack's growth and a shot's flight need world
 * steps.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "game/ending/PreEndingRoadBreakable.h"
#include "game/player/Projectile.h"
#include "support/GameWorld.h"

namespace {

// The shipped block under a parent standing in for its road.
struct BlockWorld : support::GameWorld {
    engine::GameObject* road = scene.CreateGameObject("Road");
    PreEndingRoadBreakable* block = nullptr;

    explicit BlockWorld(int health) {
        engine::GameObject* object =
            engine::TemplateLibrary::Default().Instantiate("ending/Breakable", scene, &road->transform());
        // A template that fails to load leaves `block` null, so a test can report it with an
        // assertion instead of crashing in this constructor.
        block = object ? object->GetComponent<PreEndingRoadBreakable>() : nullptr;
        if (block) block->Initialize(health, 30.f);
    }
    // The drawn child is what sinks, so its local height is measured.
    float RendererY() const { return block->breakableRenderer->transform().LocalPosition().y; }
};

TEST(PreEndingRoadBreakable, StartsWhole) {
    BlockWorld world(10);
    ASSERT_NE(world.block, nullptr);
    EXPECT_TRUE(world.block->IsInitialized());
    EXPECT_TRUE(world.block->IsAlive());
    EXPECT_EQ(world.block->healthText->Text(), "10");
    PreEndingRoadCollectable* stack = world.block->finishRoadCollectable.Get();
    ASSERT_NE(stack, nullptr);
    EXPECT_FLOAT_EQ(stack->MoneyReward(), 30.f);
    EXPECT_FALSE(stack->IsActive()) << "a stack inside a standing block cannot be collected";
    EXPECT_EQ(stack->transform().LocalScale(), engine::Vec3(0.f));
}

// Half the health gone sinks the block by half its height.
TEST(PreEndingRoadBreakable, DamageShowsTheHealthAndSinksTheBlock) {
    BlockWorld world(10);
    world.block->TakeDamage(5);
    EXPECT_EQ(world.block->healthText->Text(), "5");
    // The sinking is animated; these 12 frames are 0.2 s. Losing 5 of 10 health lowers the block
    // 0.6, half of a full 1.2.
    world.Step(12);
    EXPECT_NEAR(world.RendererY(), -0.6f, 1e-4f);
    EXPECT_TRUE(world.block->IsAlive());
    EXPECT_FALSE(world.block->gameObject().IsDestroyed());
}

// 3 health hit for 10 shows -7 and breaks once: the stack is released, later hits are ignored.
TEST(PreEndingRoadBreakable, OverkillBreaksOnceAndReleasesTheMoney) {
    BlockWorld world(3);
    // Taken while the block still holds it, since breaking moves the stack to the road.
    PreEndingRoadCollectable* stack = world.block->finishRoadCollectable.Get();
    world.block->TakeDamage(10);
    EXPECT_EQ(world.block->CurrentHealth(), -7);
    EXPECT_EQ(world.block->healthText->Text(), "-7");
    EXPECT_FALSE(world.block->IsAlive());
    EXPECT_TRUE(world.block->gameObject().IsDestroyed());
    EXPECT_TRUE(stack->IsActive());
    EXPECT_EQ(stack->transform().Parent(), &world.road->transform()) << "the stack stays on the road";
    // The block is already marked destroyed but can still be read before the next Step; after that
    // Step the test touches only the stack.
    world.block->TakeDamage(4);
    EXPECT_EQ(world.block->CurrentHealth(), -7) << "a broken block takes no more damage";

    // The handle shows whether the stack survived the frames before the raw pointer is used again.
    const engine::Handle<PreEndingRoadCollectable> kept(stack);
    world.Step(40);
    ASSERT_TRUE(kept.Alive());
    EXPECT_NEAR(stack->transform().LocalScale().x, 1.f, 1e-3f) << "the stack popped to full size";
}

// A shot deals its number rounded half to even: 2.5 takes 2, 3.5 takes 4.
TEST(PreEndingRoadBreakable, ShotsDealTheirRoundedNumber) {
    // Against 10 health, 2.5 leaves 8 and 3.5 leaves 6; rounding halves away from zero would leave
    // 7 for the first. A shot of 0.4 rounds to no damage yet is still used up by the hit.
    for (const auto& [value, health] : std::vector<std::pair<float, int>>{{2.5f, 8}, {3.5f, 6}, {0.4f, 10}}) {
        BlockWorld world(10);
        world.block->transform().SetPosition({0.f, 0.f, 5.f});
        engine::GameObject* shot =
            engine::TemplateLibrary::Default().Instantiate("player/Projectile", world.scene);
        ASSERT_NE(shot, nullptr);
        shot->transform().SetPosition({0.f, 0.6f, 0.f});
        auto* projectile = shot->GetComponent<Projectile>();
        projectile->Initialize();
        projectile->SetProjectileValue(value);
        projectile->Prepare(25.f, {0.f, 0.f, 1.f}, 20.f);
        // The hit destroys the projectile during the steps, so the raw pointer must not be used
        // after them.
        const engine::Handle<Projectile> kept(projectile);
        world.Step(30);
        EXPECT_FALSE(kept.Alive()) << "a shot of " << value << " hit and, with no pool, was destroyed";
        EXPECT_EQ(world.block->CurrentHealth(), health) << "a shot of " << value;
    }
}

}  // namespace
