/*
 * Checks that a purchase made through the controller makes the effector play one particle effect
 * per assigned target, and that an effect is tinted with the item's colour. The fixture
 * initialises the controller with the wallet and then the effector with that controller, so the
 * first test never calls the effector to play anything: the purchase has to reach it. The second
 * test skips the purchase and creates one effect directly. Both find their effects by searching
 * the scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/UpgradeVisualEffector.h"
#include "game/economy/UpgradeVisualParticle.h"
#include "game/economy/UpgradesController.h"
#include "support/GameWorld.h"

namespace {

// An effector over a controller with one cheap power upgrade, and the shipped effect.
class UpgradeVisualEffectorTest : public ::testing::Test, public support::GameWorld {
protected:
    void SetUp() override {
        OwnTemplates();
        wallet = std::make_unique<PlayerWallet>("TestWallet", 1000, 0, false);
        engine::GameObject* holder = scene.CreateGameObject("Upgrades");
        upgrades = holder->AddComponent<UpgradesController>();
        auto item = std::make_unique<PowerUpgradeItem>();
        // The first test buys twice from this one-entry table, so it relies on an item staying
        // purchasable past its last listed price.
        item->Prices = {1};
        item->BackgroundPrimaryColor = engine::Color(1.f, 0.f, 0.f, 1.f);
        power = &upgrades->AddUpgradeItem(std::move(item));
        upgrades->Initialize(*wallet);
        effector = holder->AddComponent<UpgradeVisualEffector>();
        effector->Initialize(*upgrades);
    }
    // Fixture members are destroyed before the GameWorld base, so without this the wallet would be
    // gone while the controller initialised with it still stood in the scene.
    void TearDown() override { scene.Clear(); }

    engine::Transform& Target(const char* name) { return scene.CreateGameObject(name)->transform(); }
    int Effects() {
        int n = 0;
        for (const auto* effect : scene.FindObjectsOfType<UpgradeVisualParticle>()) n += effect != nullptr;
        return n;
    }

    std::unique_ptr<PlayerWallet> wallet;
    UpgradesController* upgrades = nullptr;
    UpgradeItemBase* power = nullptr;
    UpgradeVisualEffector* effector = nullptr;
};

TEST_F(UpgradeVisualEffectorTest, APurchasePlaysOneEffectPerTarget) {
    // With an empty target list the purchase itself must still succeed.
    effector->AssignTargets({});
    ASSERT_TRUE(upgrades->TryUpgradeItem(*power));
    EXPECT_EQ(Effects(), 0) << "no targets, no effect";
    engine::Transform& first = Target("First");
    engine::Transform& second = Target("Second");
    second.SetPosition(engine::Vec3(3.f, 0.f, 0.f));
    effector->AssignTargets({&first, &second});
    ASSERT_TRUE(upgrades->TryUpgradeItem(*power));
    EXPECT_EQ(Effects(), 2);
}

TEST_F(UpgradeVisualEffectorTest, TheEffectTakesTheItemColourButKeepsItsWhites) {
    engine::Transform& target = Target("Player");
    target.SetPosition(engine::Vec3(0.f, 0.f, 5.f));
    effector->CreateParticleOnPosition(target, *power);
    const auto effects = scene.FindObjectsOfType<UpgradeVisualParticle>();
    ASSERT_EQ(effects.size(), 1u);
    const UpgradeVisualParticle& effect = *effects[0];
    EXPECT_NEAR(effect.transform().Position().z, 5.f, 1e-4f);
    // The checks below depend on the order of this list: the tinted system first, the white one
    // second.
    ASSERT_EQ(effect.particles.size(), 2u);
    const engine::ParticleSystem& coloured = *effect.particles[0];
    const engine::ParticleSystem& sparkles = *effect.particles[1];
    EXPECT_EQ(coloured.startColor, power->BackgroundPrimaryColor);
    EXPECT_EQ(coloured.colorOverLifetime.Keys().front().color, power->BackgroundPrimaryColor);
    EXPECT_FLOAT_EQ(coloured.colorOverLifetime.Keys().back().color.a, 0.f) << "the fade-out is kept";
    EXPECT_EQ(sparkles.startColor, engine::Color::White());
    EXPECT_EQ(coloured.stopAction, engine::ParticleStopAction::Destroy) << "it removes itself when done";
}

}  // namespace
