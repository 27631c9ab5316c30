/*
 * Checks how the player's dice are queued, fired, seated on the gun's slots and raised with Power.
 * Build comes first in each test: it makes a headless world, stores a gun level, prepares the
 * level and creates a loose shot. The tests then set dice values by hand and pass that shot to the
 * dice manager in place of one the gun fired. Queue order is the state they share: Values and
 * SetValues both go through the dice from front to back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/player/GunDataVisual.h"
#include "game/player/PlayerDiceManager.h"
#include "game/player/PlayerTestWorld.h"
#include "game/player/Projectile.h"
#include "game/track/DiceObject.h"
#include "game/track/DiceValueVisualizer.h"

namespace {

using playertest::World;

std::vector<std::pair<std::string, nlohmann::json>> Road() {
    std::vector<nlohmann::json> roads;
    for (int i = 0; i < 3; ++i) roads.push_back(playertest::Piece("Straight40", "Road" + std::to_string(i)));
    return {{"levels/DiceTestRoad", playertest::LevelTemplate(std::move(roads))}};
}

class PlayerDiceManagerTest : public ::testing::Test {
protected:
    // `gunLevel`: the stored main gun level, so the model has its number of slots.
    void Build(int gunLevel) {
        world = std::make_unique<World>(Road());
        // Stored after the world with its in-memory save exists and before Prepare, because the
        // player's gun model is chosen from this level while the player is being made.
        engine::Prefs::SetInt("MainGun_UpgradeLevelIndex", gunLevel);
        world->Prepare();
        ASSERT_NE(world->Player(), nullptr);
        dice = world->Player()->playerDiceManager.Get();
        ASSERT_NE(dice, nullptr);
        ASSERT_TRUE(dice->IsInitialized());
        // A bare projectile without template, pool or flight. The tests only read back the value
        // that the dice manager writes to it.
        shot = world->scene.CreateGameObject("Shot")->AddComponent<Projectile>();
        shot->Initialize();
    }
    std::vector<int> Values() const {
        std::vector<int> out;
        for (const DiceObject* d : dice->Dices()) out.push_back(d->CurrentDiceValue());
        return out;
    }
    void SetValues(const std::vector<int>& values) {
        // Values go by queue position at the time of the call, so after a shot index 0 is another
        // dice. Pass no more values than there are dice.
        const auto all = dice->Dices();
        for (size_t i = 0; i < values.size(); ++i) all[i]->SetDiceValue(values[i]);
    }
    std::string Indicator() const { return world->Player()->ActiveGunVisual()->diceIndicatorText->text; }
    GameplayElementStat& Power() { return world->Player()->projectileThrower->Stats().Power(); }

    std::unique_ptr<World> world;
    PlayerDiceManager* dice = nullptr;
    Projectile* shot = nullptr;
};

TEST_F(PlayerDiceManagerTest, EverySlotStartsWithTheFlooredPower) {
    Build(2);
    const int slots = world->Player()->ActiveGunVisual()->SlotCount();
    ASSERT_EQ(static_cast<int>(dice->Dices().size()), slots);
    for (const DiceObject* d : dice->Dices()) {
        EXPECT_EQ(d->CurrentDiceValue(), Power().FinalValueFloored());
        EXPECT_FALSE(d->IsObstacleDice());
    }
}

// Dice 3, 5, 4: the first shot fires 3 and the queue becomes 5, 4, 3 with the indicator on 5.
TEST_F(PlayerDiceManagerTest, EachShotFiresTheFrontDiceAndSendsItToTheBack) {
    Build(2);
    ASSERT_EQ(dice->Dices().size(), 3u);
    SetValues({3, 5, 4});
    dice->OnShoot_SwitchActiveDices(*shot);
    EXPECT_EQ(shot->Value(), 3.f);
    EXPECT_EQ(Values(), (std::vector<int>{5, 4, 3}));
    EXPECT_EQ(Indicator(), "5");
    // The queue 5, 4, 3 fires its 5 and becomes 4, 3, 5.
    dice->OnShoot_SwitchActiveDices(*shot);
    EXPECT_EQ(shot->Value(), 5.f);
    world->Step(60);
    const GunDataVisual& gun = *world->Player()->ActiveGunVisual();
    const auto all = dice->Dices();
    // The slot follows the place in the queue, not the dice: after two shots the 4 sits on slot 0,
    // the 3 on slot 1 and the 5 on slot 2. The 60 frames before this leave time for the dice to
    // settle.
    for (size_t i = 0; i < all.size(); ++i)
        EXPECT_EQ(all[i]->transform().Parent(), gun.GetSlotTransformFromIndex(int(i)))
            << "dice " << i << " in slot " << i;
}

TEST_F(PlayerDiceManagerTest, PowerRaisesDiceToItsFloorAndNeverLowersThem) {
    Build(2);
    SetValues({1, 2, 9});
    // Power works as a minimum for each dice: 1 and 2 rise to 6 and the 9 stays. The later call
    // with 2 is below all of them and changes nothing.
    dice->TryUpdateDiceValues(6);
    EXPECT_EQ(Values(), (std::vector<int>{6, 6, 9}));
    dice->TryUpdateDiceValues(2);
    EXPECT_EQ(Values(), (std::vector<int>{6, 6, 9}));
}

// The model follows the value: six-sided up to 6, twelve-sided from 7, twenty-sided from 13.
TEST_F(PlayerDiceManagerTest, ModelGrowsPastSixAndTwelve) {
    Build(0);
    DiceObject& d = *dice->Dices().front();
    struct Case {
        int value, sides, boundary;
    };
    d.SetDiceValue(6);
    for (const Case& c : {Case{7, 12, 12}, Case{12, 12, 12}, Case{13, 20, 20}, Case{25, 20, 20}}) {
        // IncreaseDiceValue takes a difference, so the steps from 6 are +1, +5, +1 and +12.
        d.IncreaseDiceValue(c.value - d.CurrentDiceValue());
        SCOPED_TRACE(c.value);
        EXPECT_EQ(d.MaxValueBoundary(), c.boundary);
        ASSERT_NE(d.Visualizer(), nullptr);
        EXPECT_EQ(d.Visualizer()->sides, c.sides);
        // The index counts from 0: value 7 has index 6, and 25 is held at 20 and has index 19.
        EXPECT_EQ(d.Visualizer()->DiceValueIndex(), std::min(c.value, 20) - 1) << "values above 20 show 20";
    }
    world->Step(2);
    int models = 0;
    for (engine::Transform* child : d.transform().Children()) models += child->gameObject().ActiveSelf();
    EXPECT_EQ(models, 1) << "the old models are gone";
}

// A model with fewer slots than dice seats the extra dice on its last slot.
TEST_F(PlayerDiceManagerTest, AGunWithFewerSlotsSeatsTheSurplusOnItsLastSlot) {
    Build(2);
    // Swaps in the first gun of the chain while the three dice stay. They still belong to the old
    // model's slots until the transfer that follows.
    world->Player()->CreateGunDataVisualFromInitialize(world->guns->GetGunData(GunType::Main, 0));
    dice->TransferActiveDicesToNewActiveGun();
    engine::Transform* last = world->Player()->ActiveGunVisual()->GetSlotTransformFromIndex(0);
    for (const DiceObject* d : dice->Dices()) EXPECT_EQ(d->transform().Parent(), last);
    // The queue turns as usual, but each place in it still maps to slot 0, so no dice may change
    // its parent.
    dice->OnShoot_SwitchActiveDices(*shot);
    for (const DiceObject* d : dice->Dices()) EXPECT_EQ(d->transform().Parent(), last);
}

}  // namespace
