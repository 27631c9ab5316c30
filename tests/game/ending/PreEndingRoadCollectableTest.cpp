/*
 * Follows one money stack from hidden to collected against the game's real main wallet. The block
 * is instantiated and killed by hand, and OnTriggerEnter is called directly with colliders on
 * chosen layers, so no physics step is involved. Wallet events are recorded to show how many
 * payments were made and under which source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameTestScene.h"
#include "game/economy/PlayerWallet.h"
#include "game/ending/PreEndingRoadBreakable.h"

namespace {

engine::Collider& ColliderOnLayer(engine::Scene& scene, const char* layer) {
    engine::GameObject* object = scene.CreateGameObject(layer);
    // The layer is what tells a collector from other objects, so the two colliders differ in
    // nothing else that matters here.
    object->SetLayer(engine::Layers::NameToLayer(layer));
    return *object->AddComponent<engine::BoxCollider>();
}

// Only a released stack pays, once, and only the player collects it; the wallet's multiplier applies.
TEST(PreEndingRoadCollectable, ReleasedStackPaysThePlayerOnceWithTheIncomeMultiplier) {
    gametest::GameScene game;
    game.StartToMenu();
    PlayerWallet& wallet = *game.game->MainWallet();
    // Emptied before the subscription below, so the recorded sources hold just what the stack
    // pays.
    wallet.SetExactCurrency(0.f);
    wallet.SetIncomeMultiplier(2.f);
    std::vector<std::string> sources;
    const auto onCurrencyChanged = wallet.OnCurrencyChanged.Subscribe(
        [&](PlayerWallet&, const TransactionData& t) { sources.push_back(t.SourceID); });

    engine::GameObject* object =
        engine::TemplateLibrary::Default().Instantiate("ending/Breakable", game.scene);
    ASSERT_NE(object, nullptr);
    auto* block = object->GetComponent<PreEndingRoadBreakable>();
    block->Initialize(10, 30.f);
    PreEndingRoadCollectable* stack = block->finishRoadCollectable.Get();
    engine::Collider& player = ColliderOnLayer(game.scene, "MainPlayer");
    engine::Collider& other = ColliderOnLayer(game.scene, "Default");

    stack->OnTriggerEnter(player);
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 0.f) << "hidden in a standing block";

    // Breaking the block releases the stack; the same player contact that paid nothing above now
    // counts.
    block->Kill();
    stack->OnTriggerEnter(other);
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 0.f) << "only the player collects";
    stack->OnTriggerEnter(player);
    stack->OnTriggerEnter(player);
    // A reward of 30 times the multiplier 2 is 60. Paying on both contacts would give 120.
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 60.f);
    EXPECT_EQ(sources, std::vector<std::string>{"breakable_reward"});
    EXPECT_TRUE(stack->gameObject().IsDestroyed());
}

}  // namespace
