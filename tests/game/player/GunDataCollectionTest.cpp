/*
 * Checks a gun's level chain, which combines a level stored in the preferences with run levels
 * that Prepare drops. The second argument of UpgradeCollectionLevel picks the run level when true,
 * the first is passed on to OnUpgraded, and the event carries the sum of both levels. The end of
 * the chain is set by the visual templates, while the percent lists may be shorter. The fixture
 * installs the store and the configs before a test calls Initialize, and records the events in
 * order.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameConfigs.h"
#include "game/player/GunDataCollection.h"

namespace {

class GunDataCollectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A new in-memory store for each test keeps a level saved by one test from becoming the
        // start of the next.
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        GameConfigs::Instance = &configs;
        collection.gunVisualTemplates = {{"guns/A"}, {"guns/B"}, {"guns/C"}};
        onUpgraded_ = collection.OnUpgraded.Subscribe(
            [this](GunDataCollection*, int level, bool inRunner) { raised.emplace_back(level, inRunner); });
    }
    // The global pointer refers to a member of this fixture, so it has to be cleared before the
    // fixture is destroyed.
    void TearDown() override { GameConfigs::Instance = nullptr; }
    engine::Subscription onUpgraded_;
    void Init(int startIndex = 0) {
        collection.Initialize("MainGun", GunType::Main, {0.f, 80.f, 100.f}, {10.f}, {5.f, 15.f}, startIndex);
        // Initialize itself raises the stored level, so the record is emptied to leave just what
        // the test causes.
        raised.clear();
    }

    GameConfigs configs;
    GunDataCollection collection;
    std::vector<std::pair<int, bool>> raised;
};

TEST_F(GunDataCollectionTest, StoredUpgradesStopAtTheLastModel) {
    Init();
    EXPECT_EQ(collection.SavePrefKey(), "MainGun_UpgradeLevelIndex");
    collection.UpgradeCollectionLevel(false, false);
    collection.UpgradeCollectionLevel(true, false);
    collection.UpgradeCollectionLevel(false, false);
    EXPECT_EQ(collection.UpgradeLevelIndex(), 2);
    EXPECT_EQ(engine::Prefs::GetInt("MainGun_UpgradeLevelIndex"), 2);
    EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{1, false}, {2, true}}))
        << "the third raises nothing";
    EXPECT_EQ(collection.UpgradedCount(), 2);
}

TEST_F(GunDataCollectionTest, RunLevelsCountTowardTheEndButAreNotStored) {
    Init();
    collection.UpgradeCollectionLevel(false, false);
    collection.UpgradeCollectionLevel(true, true);
    EXPECT_FALSE(collection.CanBeUpgraded());
    EXPECT_EQ(raised.back(), std::make_pair(2, true));
    // Stored level 1 plus run level 1 reaches the last index 2, yet GetGunData without an argument
    // follows the stored level alone.
    EXPECT_EQ(collection.GetGunData().levelIndex, 1) << "the stored level's data";
    EXPECT_EQ(collection.GetGunData().gunDataVisualTemplate.name, "guns/B");
    collection.UpgradeCollectionLevel(true, true);
    EXPECT_EQ(raised.size(), 2u);
    collection.Prepare();
    EXPECT_EQ(collection.UpgradeLevelIndexInLevel(), 0);
    EXPECT_TRUE(collection.CanBeUpgraded());
}

// Run levels that already reach the end of the chain do not swallow a stored upgrade paid for with
// year points: the stored level still rises, and the level in effect stays on the chain.
TEST_F(GunDataCollectionTest, StoredUpgradeAfterRunLevelsFilledTheChainIsNotLost) {
    Init();
    collection.UpgradeCollectionLevel(true, true);
    collection.UpgradeCollectionLevel(true, true);
    ASSERT_FALSE(collection.CanBeUpgraded());
    // Before the call the levels are stored 0 and run 2. The stored one rises to 1 and the run one
    // gives way to 1, so the sum stays at 2.
    collection.UpgradeCollectionLevel(true, false);
    EXPECT_EQ(collection.UpgradeLevelIndex(), 1);
    EXPECT_EQ(raised.back(), std::make_pair(2, true));
    EXPECT_EQ(collection.UpgradeLevelIndexInLevel() + collection.UpgradeLevelIndex(),
              collection.MaxLevelIndex());
}

TEST_F(GunDataCollectionTest, ForcedLevelsAreClampedAndStoredLevelsBelowTheStartReadAsTheStart) {
    Init(1);
    // With start index 1 the valid range is 1 to 2: -3 reads as 1, 99 is stored as 2 and -5 as 1.
    engine::Prefs::SetInt("MainGun_UpgradeLevelIndex", -3);
    EXPECT_EQ(collection.UpgradeLevelIndex(), 1);
    collection.ForceSetUpgradeLevelIndex(99);
    EXPECT_EQ(engine::Prefs::GetInt("MainGun_UpgradeLevelIndex"), 2);
    collection.ForceSetUpgradeLevelIndex(-5);
    EXPECT_EQ(engine::Prefs::GetInt("MainGun_UpgradeLevelIndex"), 1);
    collection.DowngradeCollectionLevel();
    EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{2, false}, {1, false}}))
        << "no downgrade below the start";
}

TEST_F(GunDataCollectionTest, LevelsPastTheChainReuseTheLastModelAndContinueThePercents) {
    Init();
    struct Case {
        int level;
        const char* model;
        float power, rate, range;
    };
    // Past its list a percent grows by the last step. Power at level 5 is 100 + 3 * 20 = 160,
    // range is 15 + 4 * 10 = 55, and the single rate entry has no step, so it stays 10.
    for (const Case& c : {Case{0, "guns/A", 0.f, 10.f, 5.f}, Case{2, "guns/C", 100.f, 10.f, 25.f},
                          Case{5, "guns/C", 160.f, 10.f, 55.f}}) {
        SCOPED_TRACE(c.level);
        const GunData data = collection.GetGunData(c.level);
        EXPECT_EQ(data.levelIndex, c.level);
        EXPECT_EQ(data.gunDataVisualTemplate.name, c.model);
        EXPECT_FLOAT_EQ(data.power, c.power);
        EXPECT_FLOAT_EQ(data.rate, c.rate);
        EXPECT_FLOAT_EQ(data.range, c.range);
    }
    // A negative level still returns a usable object, with no model and the minimum damage.
    const GunData none = collection.GetGunData(-1);
    EXPECT_EQ(none.levelIndex, -1);
    EXPECT_TRUE(none.gunDataVisualTemplate.Empty());
    EXPECT_FLOAT_EQ(none.powerDamage, configs.GunMinPowerDamage);
}

TEST_F(GunDataCollectionTest, DerivedValuesMapPercentsOntoTheWindowsAndClampAtAHundred) {
    configs.GunMinPowerDamage = 1.f;
    configs.GunMaxPowerDamage = 3.f;
    configs.GunMinRangeDistance = 10.f;
    configs.GunMaxRangeDistance = 20.f;
    // The windows are set first because the derived fields are filled on construction. Power 150
    // is cut to 100 and gives 3, rate -20 is raised to 0, and range 50 gives 10 + 10 * 0.5 = 15.
    const GunData data(GunType::Main, 0, {}, 150.f, -20.f, 50.f);
    EXPECT_FLOAT_EQ(data.powerDamage, 3.f);
    EXPECT_FLOAT_EQ(data.rateProjectileCount, configs.GunMinRateProjectileCount);
    EXPECT_FLOAT_EQ(data.rangeDistance, 15.f);
}

TEST_F(GunDataCollectionTest, InitializeTellsSubscribersTheStoredLevel) {
    engine::Prefs::SetInt("MainGun_UpgradeLevelIndex", 2);
    // Initialize is called directly because the Init helper would clear the event being checked.
    // Level 2 is kept although each percent list has one entry, as three templates are present.
    collection.Initialize("MainGun", GunType::Main, {0.f}, {0.f}, {0.f}, 0);
    EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{2, false}}));
    EXPECT_TRUE(collection.IsInitialized());
}

}  // namespace
