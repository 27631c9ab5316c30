/*
 * Exercises the upgrade controller from item list to purchase: how items are sorted and looked up,
 * when one can be afforded, what a purchase changes and announces, and how levels are reset. The
 * fixture adds items in code and leaves Initialize to each test, because several tests set
 * priorities, prices or levels first or check the state without a wallet. The two asset tests at
 * the end build their own scene and let the controller load its items from JSON files instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/app/GameMain.h"
#include "game/economy/IncomeUpgradeItem.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RangeUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/economy/UpgradesController.h"
#include "game/economy/YearUpgradeItem.h"
#include "support/LogLines.h"

namespace {

// A controller with a power and a rate item, and a wallet it has not been given yet.
class UpgradesControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh in-memory store, installed before the controller or an item exists, keeps
        // preferences written by one test out of the next.
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        controller = scene.CreateGameObject("Upgrades")->AddComponent<UpgradesController>();
        // The controller takes ownership and hands back a base reference. The static cast is valid
        // because the concrete type was created in the same expression; the fixture's pointers do
        // not own the items.
        power =
            static_cast<PowerUpgradeItem*>(&controller->AddUpgradeItem(std::make_unique<PowerUpgradeItem>()));
        rate =
            static_cast<RateUpgradeItem*>(&controller->AddUpgradeItem(std::make_unique<RateUpgradeItem>()));
        power->Prices = {100, 150};
        rate->Prices = {40};
    }
    // Sets the balance rather than adding to it, so a test states the exact amount it starts from.
    void Fund(float amount) { wallet.SetExactCurrency(amount); }
    // Every event of a purchase, in the order raised.
    void Record() {
        subscriptions_.push_back(wallet.OnCurrencyChanged.Subscribe([this](PlayerWallet&,
                                                                           const TransactionData& t) {
            // The cast to int drops the decimals that std::to_string would print for a float,
            // giving "-100" instead of "-100.000000".
            events.push_back("wallet " + t.SourceID + " " + std::to_string(static_cast<int>(t.ChangeAmount)));
        }));
        subscriptions_.push_back(power->OnUpgraded.Subscribe([this](UpgradeItemBase& item, int level) {
            events.push_back(item.Key() + " " + std::to_string(level));
        }));
        subscriptions_.push_back(
            controller->OnItemUpgraded.Subscribe([this](UpgradeItemBase& item, int level) {
                events.push_back("controller " + item.Key() + " " + std::to_string(level));
            }));
    }

    support::LogLines log;
    engine::Scene scene;
    PlayerWallet wallet{"TestWallet", 0, 0, false};
    UpgradesController* controller = nullptr;
    PowerUpgradeItem* power = nullptr;
    RateUpgradeItem* rate = nullptr;
    std::vector<std::string> events;
    // Declared last so that it is destroyed first: the callbacks capture this fixture and write to
    // `events`, which must outlive them.
    std::vector<engine::Subscription> subscriptions_;
};

TEST_F(UpgradesControllerTest, InitialiseSortsByPriorityKeepingTheListedOrderOfEquals) {
    // Added third and tied with the rate item at priority 1. The order goes from power, rate,
    // range to rate, range, power, and an unstable sort could swap the two equals.
    auto& range = controller->AddUpgradeItem(std::make_unique<RangeUpgradeItem>());
    power->Priority = 5;
    rate->Priority = 1;
    range.Priority = 1;
    controller->Initialize(wallet);
    ASSERT_TRUE(controller->IsInitialized());
    const auto& items = controller->AllUpgradeItems();
    EXPECT_EQ(items[0].get(), rate);
    EXPECT_EQ(items[1].get(), &range);
    EXPECT_EQ(items[2].get(), power);
    EXPECT_TRUE(power->IsInitialized());
    EXPECT_EQ(controller->GetUpgradeItem<PowerUpgradeItem>(), power);
    YearUpgradeItem* year = nullptr;
    EXPECT_FALSE(controller->TryGetUpgradeItem(year));
    // The lookup walks the sorted list: power was added first, but rate now leads it.
    EXPECT_EQ(controller->GetUpgradeItem<UpgradeItemBase>(), rate) << "a base class finds the first item";
}

// Exactly enough money: the price is taken, then the item and the controller announce the new level.
TEST_F(UpgradesControllerTest, PurchaseTakesThePriceThenRaisesTheLevelChangeInOrder) {
    Record();
    controller->Initialize(wallet);
    Fund(100.f);
    // Drops whatever initialising and funding raised, leaving just the purchase's own events to
    // compare.
    events.clear();
    ASSERT_TRUE(controller->CanLevelUpUpgradeItem(*power));
    ASSERT_TRUE(controller->TryUpgradeItem(*power));
    EXPECT_EQ(events, (std::vector<std::string>{"wallet PowerUpgradeItem -100", "PowerUpgradeItem 2",
                                                "controller PowerUpgradeItem 2"}));
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 0.f);
    EXPECT_EQ(power->ReadableLevelIndex(), 2);
    // Level 1 costs the first entry, 100, and level 2 the second, 150, so the price index is the
    // readable level minus one.
    EXPECT_EQ(power->Price(), 150);
}

TEST_F(UpgradesControllerTest, ShortOfMoneyNothingChanges) {
    controller->Initialize(wallet);
    Record();
    // One below the power price of 100 but well above the rate price of 40, so the refusal depends
    // on the item's price and not on the wallet alone.
    Fund(99.f);
    events.clear();
    EXPECT_FALSE(controller->CanLevelUpUpgradeItem(*power));
    EXPECT_FALSE(controller->TryUpgradeItem(*power));
    EXPECT_EQ(events, std::vector<std::string>{});
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 99.f);
    EXPECT_EQ(power->ReadableLevelIndex(), 1);
    EXPECT_TRUE(controller->CanLevelUpUpgradeItem(*rate)) << "the cheaper item is affordable";
}

// A table continued below zero must not make the button offer what the purchase refuses.
TEST_F(UpgradesControllerTest, ButtonAndPurchaseAgreeOnANegativePrice) {
    rate->Prices = {40, -10};
    // Readable level 2 selects the second entry, -10. The assertion on the price below makes sure
    // the test really reaches a negative one.
    rate->SetReadableLevelIndex(2);
    controller->Initialize(wallet);
    Fund(500.f);
    ASSERT_LT(rate->Price(), 0);
    // Equality alone would also pass if both said yes, so the level and balance checks below pin
    // the answer to a refusal. The two calls may run in either order, which does not matter as
    // long as a refused purchase changes nothing.
    EXPECT_EQ(controller->CanLevelUpUpgradeItem(*rate), controller->TryUpgradeItem(*rate));
    EXPECT_EQ(rate->ReadableLevelIndex(), 2);
    EXPECT_FLOAT_EQ(wallet.CurrencyAmount(), 500.f);
}

TEST_F(UpgradesControllerTest, AnItemOutsideTheListOrNoWalletCannotBeLevelled) {
    PowerUpgradeItem stranger;
    stranger.Prices = {1};
    // Initialize has not run yet, so the query must answer false and log one error rather than use
    // a null wallet.
    EXPECT_FALSE(controller->CanLevelUpUpgradeItem(*power));
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Wallet is not assigned!"), 1u);
    controller->Initialize(wallet);
    // Ten covers the stranger's price of 1, so the refusal below can come only from its absence in
    // the list.
    Fund(10.f);
    EXPECT_FALSE(controller->CanLevelUpUpgradeItem(stranger));
}

TEST_F(UpgradesControllerTest, ResetsBringItemsBackToLevelOne) {
    // Levels are set and reset without Initialize, so neither step may need a wallet.
    power->SetReadableLevelIndex(4);
    rate->SetReadableLevelIndex(3);
    EXPECT_TRUE(controller->TryResetUpgradeItemSaveData<PowerUpgradeItem>());
    // No income item was added, so there is nothing to reset and the call reports false.
    EXPECT_FALSE(controller->TryResetUpgradeItemSaveData<IncomeUpgradeItem>());
    EXPECT_EQ(power->ReadableLevelIndex(), 1);
    EXPECT_EQ(rate->ReadableLevelIndex(), 3);
    controller->ResetAllUpgradeItemsSaveData();
    EXPECT_EQ(rate->ReadableLevelIndex(), 1);
}

// The shipped item assets: every class once, with the mini-game reward's order of the first four.
TEST(UpgradesControllerAssets, ShippedItemsLoadAndSortPowerYearRateRangeFirst) {
    support::LogLines log;
    engine::Prefs::Install(engine::PreferencesStore::InMemory());
    GameMain::RegisterClasses();
    engine::Scene scene;
    engine::GameObject* object = scene.CreateGameObject("Upgrades");
    // The asset list has to be filled before the batch ends. The next test sees its load errors
    // without calling Initialize, so loading is done by the time EndCreationBatch returns.
    scene.BeginCreationBatch();
    auto* controller = object->AddComponent<UpgradesController>();
    // Listed in a different order from the one expected below, so the result must come from the
    // priorities in the assets. Income, listed first, ends up fifth.
    for (const char* name : {"Income", "Range", "Rate", "Year", "Power"})
        controller->upgradeItemAssets.push_back(std::string("configs/upgrades/") + name + "UpgradeItem.json");
    scene.EndCreationBatch();
    PlayerWallet wallet{"TestWallet", 0, 0, false};
    controller->Initialize(wallet);
    const auto& items = controller->AllUpgradeItems();
    ASSERT_EQ(items.size(), 5u) << log.Text(engine::LogLevel::Error);
    EXPECT_NE(dynamic_cast<PowerUpgradeItem*>(items[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<YearUpgradeItem*>(items[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<RateUpgradeItem*>(items[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<RangeUpgradeItem*>(items[3].get()), nullptr);
    // A negative price would make an item impossible to buy, so each shipped item must start above
    // zero.
    for (const auto& item : items) EXPECT_GT(item->Price(), 0) << item->Key();
    EXPECT_FLOAT_EQ(controller->GetUpgradeItem<IncomeUpgradeItem>()->Effect(), 1.f)
        << "no bonus before buying";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
}

TEST(UpgradesControllerAssets, AnAssetNamingNoItemClassIsLeftOut) {
    support::LogLines log;
    GameMain::RegisterClasses();
    engine::Scene scene;
    engine::GameObject* object = scene.CreateGameObject("Upgrades");
    scene.BeginCreationBatch();
    auto* controller = object->AddComponent<UpgradesController>();
    controller->upgradeItemAssets = {"configs/GameConfigs.json", "configs/upgrades/Missing.json"};
    scene.EndCreationBatch();
    // A failed asset leaves no null entry behind; each of the two paths costs one logged error.
    EXPECT_TRUE(controller->AllUpgradeItems().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u) << log.Text(engine::LogLevel::Error);
}

}  // namespace
