/*
 * Checks how upgrade items turn a stored level into a price and an effect, and how that level
 * changes. The level sits in the preferences store under the item's class name, so the fixtures
 * install an empty store first. Level changes and resets are announced through separate events,
 * which the main fixture records. Downgrades also depend on the shared debug console having its
 * panel open, and remote config can replace the tables.
 */
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/DebugConsole.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/economy/PowerUpgradeItem.h"
#include "game/economy/RateUpgradeItem.h"
#include "game/economy/YearUpgradeItem.h"
#include "support/TestPlatform.h"

namespace {

class UpgradeItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        support::InstallTestPlatform();
    }
    // The console outlives the test, and a panel left open would let downgrades through in a later
    // one.
    void TearDown() override {
        engine::DebugConsole::Instance().SetPanelVisible(false);
        engine::DebugConsole::Instance().SetEnabled(false);
    }
    // Every level change the item announced, with the level it named.
    void Watch(UpgradeItemBase& item) {
        subscriptions_.push_back(
            item.OnUpgraded.Subscribe([this](UpgradeItemBase&, int level) { upgrades.push_back(level); }));
        // Resets are counted apart from level changes, so a test can tell that a reset did not
        // also announce an upgrade.
        subscriptions_.push_back(item.OnReset.Subscribe([this](UpgradeItemBase&) { ++resets; }));
    }
    std::vector<int> upgrades;
    int resets = 0;
    // The items are locals of the test body, so these handles are released only after the item
    // they watch is gone.
    std::vector<engine::Subscription> subscriptions_;
};

// One pair of tables, a level counted from 1, and the results expected there.
struct TableCase {
    std::vector<int32_t> prices;
    std::vector<float> effects;
    int readableLevel;
    int price;
    float effect;
    int effectAsInt;
};

class UpgradeItemTables : public ::testing::TestWithParam<TableCase> {
protected:
    void SetUp() override { engine::Prefs::Install(engine::PreferencesStore::InMemory()); }
};

// Price and effect read the tables by (readable level - 1) and continue them by their last step.
TEST_P(UpgradeItemTables, PriceAndEffectAtALevel) {
    const TableCase& c = GetParam();
    PowerUpgradeItem item;
    item.Prices = c.prices;
    item.Effects = c.effects;
    item.SetReadableLevelIndex(c.readableLevel);
    // The linear level counts from 0, so readable level 1 is the first table entry.
    EXPECT_EQ(item.LinearLevel(), c.readableLevel - 1);
    EXPECT_EQ(item.Price(), c.price);
    EXPECT_FLOAT_EQ(item.Effect(), c.effect);
    EXPECT_EQ(item.EffectAsInt(), c.effectAsInt);
    EXPECT_FLOAT_EQ(item.PriceValueForLevel(c.readableLevel), static_cast<float>(c.price));
    EXPECT_FLOAT_EQ(item.EffectValueForLevel(c.readableLevel), c.effect);
}

INSTANTIATE_TEST_SUITE_P(
    ContinuedTables, UpgradeItemTables,
    ::testing::Values(TableCase{{100, 150, 250}, {1.f, 2.f}, 1, 100, 1.f, 1},
                      TableCase{{100, 150, 250}, {1.f, 2.f}, 3, 250, 3.f, 3},
                      TableCase{{100, 150, 250}, {1.f, 2.f}, 4, 350, 4.f, 4},
                      TableCase{{100, 150, 250}, {1.f, 2.f}, 5, 450, 5.f, 5},
                      TableCase{{70}, {1.5f}, 9, 70, 1.5f, 2},  // one entry: the same at every level
                      TableCase{{10, 20}, {2.5f, 3.5f}, 1, 10, 2.5f, 2},  // halves go to the even neighbour
                      TableCase{{10, 20}, {2.5f, 3.5f}, 2, 20, 3.5f, 4}));

TEST_F(UpgradeItemTest, FreshSaveIsAtLevelOneWithNoMaximum) {
    RateUpgradeItem item;
    EXPECT_EQ(item.SavePrefKey(), "RateUpgradeItem");
    EXPECT_EQ(item.ReadableLevelIndex(), 1);
    // Compared with the item's own first entries, so the default tables can be changed without
    // touching this test.
    EXPECT_EQ(item.Price(), item.Prices[0]);
    EXPECT_FLOAT_EQ(item.Effect(), item.Effects[0]);
    EXPECT_FALSE(item.IsAtMaxLevel());
    EXPECT_FALSE(engine::Prefs::HasKey("RateUpgradeItem")) << "reading stores nothing";
}

// Each level change is stored under the class name and announced; a reset announces itself differently.
TEST_F(UpgradeItemTest, LevelChangesAreStoredAndAnnounced) {
    YearUpgradeItem item;
    Watch(item);
    // A new item starts at level 1, so two upgrades announce 2 and 3, and the last one stored is
    // 3.
    item.ApplyUpgradeOneLevel();
    item.ApplyUpgradeOneLevel();
    EXPECT_EQ(engine::Prefs::GetInt("YearUpgradeItem"), 3);
    EXPECT_EQ(upgrades, (std::vector<int>{2, 3}));

    item.DebugApplyDowngradeOneLevel();
    EXPECT_EQ(item.ReadableLevelIndex(), 3) << "no downgrade while the debug panel is hidden";

    engine::DebugConsole::Instance().SetEnabled(true);
    engine::DebugConsole::Instance().SetPanelVisible(true);
    // Three downgrades from level 3 give 2, 1 and 1 again: the level stops at 1, but the event
    // still fires.
    item.DebugApplyDowngradeOneLevel();
    item.DebugApplyDowngradeOneLevel();
    item.DebugApplyDowngradeOneLevel();
    EXPECT_EQ(item.ReadableLevelIndex(), 1);
    EXPECT_EQ(upgrades, (std::vector<int>{2, 3, 2, 1, 1})) << "the downgrade at level 1 is still announced";

    // Raises the level to 2 first, so the reset has something to undo. This upgrade is the sixth
    // and last entry in the list.
    item.ApplyUpgradeOneLevel();
    item.ResetSaveData();
    EXPECT_EQ(item.ReadableLevelIndex(), 1);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(upgrades.size(), 6u) << "a reset is not an upgrade";
}

// Adding 1 to the largest int is undefined in C++, so the limit has to be checked before the
// addition, not after it.
TEST_F(UpgradeItemTest, AnUpgradeAtTheLargestStoredLevelSaturates) {
    PowerUpgradeItem item;
    item.SetReadableLevelIndex(std::numeric_limits<int>::max());
    item.ApplyUpgradeOneLevel();
    EXPECT_EQ(item.ReadableLevelIndex(), std::numeric_limits<int>::max())
        << "never wraps to a negative level";
}

// The tables bind under the class name; the other supported fields under their plain names.
TEST_F(UpgradeItemTest, RemoteValuesBindTheTablesUnderTheClassName) {
    // Tables arrive as numbers joined by underscores. The plain Prices and Icon keys are there to
    // be ignored: neither item may end up with 1_1_1 or the remote icon.
    ASSERT_TRUE(engine::PlatformServices::RemoteConfig().LoadFromJson({{"PowerUpgradeItemPrices", "5_6_8"},
                                                                       {"PowerUpgradeItemEffects", "0_12.5"},
                                                                       {"RateUpgradeItemPrices", "9"},
                                                                       {"Prices", "1_1_1"},
                                                                       {"Priority", 7},
                                                                       {"DisplayName", "Remote"},
                                                                       {"Icon", "remote/icon"}},
                                                                      "test"));
    PowerUpgradeItem power;
    RateUpgradeItem rate;
    // Set beforehand, so that a remote value written over it would show.
    power.Icon = "ui/power";
    power.ApplyRemoteConfig();
    rate.ApplyRemoteConfig();
    EXPECT_EQ(power.Prices, (std::vector<int32_t>{5, 6, 8}));
    EXPECT_EQ(power.Effects, (std::vector<float>{0.f, 12.5f}));
    // A remote table replaces the old one whole, even when it is shorter.
    EXPECT_EQ(rate.Prices, (std::vector<int32_t>{9}));
    EXPECT_EQ(rate.Effects, (std::vector<float>{1.f, 2.f})) << "no RateUpgradeItemEffects key: kept";
    EXPECT_EQ(power.Priority, 7);
    EXPECT_EQ(rate.Priority, 7) << "the plain keys are shared by every item";
    EXPECT_EQ(power.DisplayName, "Remote");
    EXPECT_EQ(power.Icon, "ui/power") << "the icon is never bound";
}

}  // namespace
