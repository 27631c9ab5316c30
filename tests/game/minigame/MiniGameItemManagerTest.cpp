// When the items on the road before a mini-game are collected, and what is told.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateLibrary.h"
#include "game/core/GameConfigs.h"
#include "game/minigame/DiceMiniGameItem.h"
#include "game/minigame/MiniGameItemManager.h"
#include "game/minigame/MultiplierMiniGameItem.h"
#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/MathGateData.h"
#include "game/track/MathGateDice.h"
#include "game/track/ObstacleYearUpgradeGunItem.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace itemmanager_test {

// Both hooks are empty, so tests with this item see the manager's distance rule alone, and the
// item is told in the same call that collects it.
class PlainItem final : public MiniGameItemBase {
protected:
    void OnInitialize() override {}
    void OnProgressChanged(float) override {}
};

// A level with the manager on a child object. Items are created under the manager's object and
// must be there before a test calls the manager's Initialize, which the constructor leaves to the
// test.
struct ManagerWorld : support::GameWorld {
    ManagerWorld() {
        OwnTemplates();
        configs.Initialize();
        level = scene.CreateGameObject("Level")->AddComponent<RunnerLevel>();
        managerObject = scene.CreateGameObject("Items", &level->transform());
        manager = managerObject->AddComponent<MiniGameItemManager>();
        // The handle is a member, so the listener lasts as long as the world. Addresses are
        // recorded, which lets a test check which item was told and not just how many.
        collected = manager->OnMiniGameItemCollected.Subscribe(
            [this](MiniGameItemBase& item) { told.push_back(&item); });
    }
    // The scene belongs to the base, so without this call its objects would outlive `configs`,
    // `log` and the listener, which are destroyed right after this body.
    ~ManagerWorld() {
        scene.Clear();
        // Clears the global only if it still points at this world's configuration, which is about
        // to be destroyed; one installed by someone else is left alone.
        if (GameConfigs::Instance == &configs) GameConfigs::Instance = nullptr;
    }
    // The distance is set before the item component joins the object, so the item finds it in
    // place from the start.
    template <class T>
    T& AddItem(float distance) {
        engine::GameObject* object = scene.CreateGameObject("Item", &managerObject->transform());
        object->AddComponent<RunnerLevelObjectTransform>()->roadDistance = distance;
        return *object->AddComponent<T>();
    }
    // A die from the game's template over a dice gate showing `lanes`, the gate at `distance`.
    DiceMiniGameItem& AddDice(float gateDistance, std::vector<float> lanes) {
        engine::GameObject* gateObject = scene.CreateGameObject("DiceGate", &level->transform());
        gateObject->AddComponent<RunnerLevelObjectTransform>()->roadDistance = gateDistance;
        auto* gate = gateObject->AddComponent<MathGateDice>();
        gate->mathGateSubTemplate.name = "track/MathGateLane";
        // One Add lane per number. The numbers are what the die later shows on its faces, in lane
        // order.
        for (const float number : lanes) {
            MathGateData lane;
            lane.GateType = "GenericMathGateType";
            lane.Operation = MathOperation::Add;
            lane.OperationNumber = number;
            gate->MathGateDatas.push_back(lane);
        }
        // Layout and Initialize come after the loop because they work on the lanes listed so far.
        gate->LayoutLanes();
        gate->Initialize();
        engine::GameObject* object = engine::TemplateLibrary::Default().Instantiate(
            "minigame/DiceItem", scene, &managerObject->transform());
        auto* dice = object->GetComponent<DiceMiniGameItem>();
        // The link is made before the manager is initialized: a die that has no gate by then logs
        // an error and destroys itself.
        dice->mathGateDice = gate;
        return *dice;
    }
    support::LogLines log;
    GameConfigs configs;
    RunnerLevel* level = nullptr;
    engine::GameObject* managerObject = nullptr;
    MiniGameItemManager* manager = nullptr;
    engine::Subscription collected;
    std::vector<MiniGameItemBase*> told;
};

// The parameter is discardMiniGameItemOnCollect. Both settings must tell the item in the same way
// and differ only in what stays in the list.
class MiniGameItemManagerDiscard : public testing::TestWithParam<bool> {};

TEST_P(MiniGameItemManagerDiscard, ItemIsCollectedOnceTheDistanceReachesIt) {
    ManagerWorld world;
    world.manager->discardMiniGameItemOnCollect = GetParam();
    PlainItem& item = world.AddItem<PlainItem>(30.f);
    world.manager->Initialize(*world.level);

    world.manager->MainPlayerDistanceUpdated(29.9f);
    EXPECT_TRUE(world.told.empty());
    world.manager->MainPlayerDistanceUpdated(30.f);
    ASSERT_EQ(world.told.size(), 1u) << "an item exactly at the player's distance is collected";
    EXPECT_EQ(world.told[0], &item);
    EXPECT_FLOAT_EQ(item.CollectedRoadDistance(), 30.f);
    world.manager->MainPlayerDistanceUpdated(40.f);
    EXPECT_EQ(world.told.size(), 1u) << "never collected twice";
    // With the flag off the item is still listed when the player gets to 40, so there the manager
    // has to skip an item it finds already collected. With the flag on the list is empty by then.
    EXPECT_EQ(world.manager->MiniGameItems().size(), GetParam() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Flag, MiniGameItemManagerDiscard, testing::Bool());

TEST(MiniGameItemManager, TokenWaitsUntilItIsKnockedFree) {
    ManagerWorld world;
    MultiplierMiniGameItem& token = world.AddItem<MultiplierMiniGameItem>(10.f);
    world.manager->Initialize(*world.level);
    // 12 is past the token's 10, so distance alone would collect it; only the looted flag holds it
    // back.
    world.manager->MainPlayerDistanceUpdated(12.f);
    EXPECT_TRUE(world.told.empty()) << "still held by its year item";
    EXPECT_FALSE(token.IsCollected());
    // Setting the flag collects nothing by itself. The next distance update picks the token up.
    token.looted = true;
    world.manager->MainPlayerDistanceUpdated(13.f);
    ASSERT_EQ(world.told.size(), 1u);
    EXPECT_EQ(world.told[0], &token);
}

// The shipped token inside the shipped year item: it waits at the item's multiplier line, and only
// breaking that line lets it be collected.
TEST(MiniGameItemManager, TokenHeldByAYearItemIsFreedWhenItsLineBreaks) {
    ManagerWorld world;
    engine::GameObject* column = engine::TemplateLibrary::Default().Instantiate(
        "obstacles/YearItem", world.scene, &world.level->transform());
    column->GetComponent<RunnerLevelObjectTransform>()->roadDistance = 10.f;
    auto* yearItem = column->GetComponent<ObstacleYearUpgradeGunItem>();
    // The health has to be set before Initialize, which shares it out over the lines; the hits
    // below are counted against that share.
    yearItem->totalHealth = 17.f;
    yearItem->Initialize();
    engine::GameObject* object = engine::TemplateLibrary::Default().Instantiate(
        "minigame/MultiplierToken", world.scene, &world.managerObject->transform());
    auto* token = object->GetComponent<MultiplierMiniGameItem>();
    // Linked before the manager is initialized, because the token's road distance is then taken
    // from the year item: 10 for the column plus the distance of its multiplier line.
    token->yearItem = yearItem;
    world.manager->Initialize(*world.level);
    const float lineDistance = yearItem->MultiplierLineDistance();
    EXPECT_GT(lineDistance, 0.f);
    EXPECT_FLOAT_EQ(token->RunnerLevelObjectTransform()->roadDistance, 10.f + lineDistance);

    // Lines 0 .. 4 hold one unit each, line 5 two: five units leave the multiplier line standing.
    yearItem->OnHit(5.f);
    // The same distance collects the token further down, so what stops it here is the unbroken
    // line and not the road.
    world.manager->MainPlayerDistanceUpdated(20.f);
    EXPECT_FALSE(token->looted);
    EXPECT_TRUE(world.told.empty());
    // 5 + 2 = 7 units, which is five lines of one and the sixth of two. The hit itself marks the
    // token looted, before any distance update.
    yearItem->OnHit(2.f);
    EXPECT_TRUE(token->looted);
    EXPECT_FALSE(token->multiplierRigidbody->IsKinematic()) << "knocked out of the column";
    world.manager->MainPlayerDistanceUpdated(20.f);
    ASSERT_EQ(world.told.size(), 1u);
    EXPECT_TRUE(token->multiplierRigidbody->IsKinematic()) << "laid flat for the belt";
}

TEST(MiniGameItemManager, DieIsCollectedAheadAndToldWhenItsFacesAreFilled) {
    ManagerWorld world;
    DiceMiniGameItem& dice = world.AddDice(20.f, {2.f, 3.f, 5.f});
    world.manager->Initialize(*world.level);
    EXPECT_FLOAT_EQ(dice.RunnerLevelObjectTransform()->roadDistance, 21.f) << "placed one past its gate";

    // The die stands at 21 and is collected five units early: 21 - 5 = 16, so 15.9 is just short.
    world.manager->MainPlayerDistanceUpdated(15.9f);
    EXPECT_FALSE(dice.IsCollected());
    world.manager->MainPlayerDistanceUpdated(16.f);
    EXPECT_TRUE(dice.IsCollected()) << "five units before the player reaches it";
    EXPECT_TRUE(world.told.empty()) << "told only after the collect animation";
    // Collecting and telling are separate moments for a die. The listener hears of it only when
    // the animation has played out, which these frames leave time for.
    world.Step(150);
    ASSERT_EQ(world.told.size(), 1u);
    // Six faces from three lanes: faces 0 to 2 take 2, 3 and 5, and faces 3 to 5 repeat the 5.
    const std::vector<int> faces = {dice.FaceValue(0), dice.FaceValue(1), dice.FaceValue(2),
                                    dice.FaceValue(3), dice.FaceValue(4), dice.FaceValue(5)};
    EXPECT_EQ(faces, (std::vector<int>{2, 3, 5, 5, 5, 5})) << "missing faces repeat the last lane";
}

// A die whose gate is missing removes itself; the manager must not read it afterwards.
TEST(MiniGameItemManager, ItemThatDestroyedItselfLeavesTheList) {
    ManagerWorld world;
    // No gate is linked here, so the die gives up during the manager's Initialize.
    world.AddItem<DiceMiniGameItem>(10.f);
    PlainItem& plain = world.AddItem<PlainItem>(12.f);
    world.manager->Initialize(*world.level);
    EXPECT_TRUE(world.log.Contains(engine::LogLevel::Error, "has no dice gate"));
    // Lets the frame pass in which the die goes away. The update to 50 then passes both distances,
    // 10 and 12, and may find only the plain item.
    world.Step();
    world.manager->MainPlayerDistanceUpdated(50.f);
    ASSERT_EQ(world.told.size(), 1u);
    EXPECT_EQ(world.told[0], &plain);
    EXPECT_EQ(world.manager->MiniGameItems().size(), 1u);
}

}  // namespace itemmanager_test
