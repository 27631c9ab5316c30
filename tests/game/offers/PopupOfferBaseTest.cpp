/*
 * Checks the rules by which an offer decides that it is due, blocked by a claim, or missed, using
 * a bare subclass with no controller or scene. The fixture installs an in-memory preference store
 * and its own configuration before each test, because the base keeps the last claimed level in the
 * preferences and reads its switches from the global configuration. A table of cases covers the
 * level rule, and the remaining tests cover the configuration override, the missed check and the
 * stored key.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/PreferencesStore.h"
#include "game/core/GameConfigs.h"
#include "game/offers/PopupOfferBase.h"

namespace {

// An offer that can be missed, with nothing else to it: the rules of the base on their own.
class RuleOffer final : public PopupOfferBase {
public:
    // The base gets null for both arguments, as the rules tested here run without them.
    explicit RuleOffer(bool canBeMissed) : PopupOfferBase(nullptr, nullptr), canBeMissed_(canBeMissed) {}
    std::string_view Key() const override { return "RuleOffer"; }
    bool CanBeMissed() const override { return canBeMissed_; }

protected:
    void OnUnload() override {}
    bool CheckIfOfferMissed() override { return false; }
    void OnLevelPrepared(int, int) override {}
    void OnLevelFinished(int, int, bool) override {}
    void OnUpdate() override {}
    void OnOfferIsShown() override {}
    void OnOfferClosed(bool) override {}

private:
    bool canBeMissed_;
};

class PopupOfferRules : public ::testing::Test {
protected:
    void SetUp() override {
        // A fresh store for each test, so a claim written by one cannot block an offer in the
        // next.
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        configs.Initialize();
        GameConfigs::Instance = &configs;
    }
    // `configs` dies with the fixture, so the global must not go on pointing at it.
    void TearDown() override { GameConfigs::Instance = nullptr; }

    GameConfigs configs;
};

struct ShowCase {
    const char* name;
    // Lifetime levels on which the offer is due. Past the last entry the gap between the last two
    // repeats: {3, 5, 10} has a gap of 5, so 20 is due (10 + 2 * 5) and 12 is not.
    std::vector<int> indexes;
    // Level number within the session. 1 is the session's first level, where canShowAtSessionStart
    // decides; lifetime is the number looked up in the table.
    int session;
    int lifetime;
    bool canShowAtSessionStart;
    int lastClaimed;  // -1: never
    bool shown;
};

class ShowRule : public PopupOfferRules, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowRule, FollowsTheTableAndItsLastStep) {
    const ShowCase& c = GetParam();
    RuleOffer offer(false);
    // A negative value leaves the store untouched, so the offer reads as never claimed.
    if (c.lastClaimed >= 0) offer.SetLastClaimedLifetimeReadableLevelIndex(c.lastClaimed);
    EXPECT_EQ(
        offer.CheckShouldBeShownBasedOnLeveIndex(c.session, c.lifetime, c.indexes, c.canShowAtSessionStart),
        c.shown);
}

// Repeating needs a positive gap between the last two entries. {5} has none, {4, 4} gives 0 and
// {6, 3} gives -3, so these show on listed levels only, although 9 lies a whole number of threes
// past 3. A claim blocks just the level it was made on: claimed on 4 hides level 4, claimed on 2
// does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShowRule,
    ::testing::Values(ShowCase{"ListedLevel", {2, 4}, 2, 2, false, -1, true},
                      ShowCase{"UnlistedLevelBetween", {2, 4}, 2, 3, false, -1, false},
                      ShowCase{"EveryStepPastTheEnd", {2, 4}, 5, 8, false, -1, true},
                      ShowCase{"OffStepPastTheEnd", {2, 4}, 5, 7, false, -1, false},
                      ShowCase{"FirstLevelOfTheSessionWhenNotAllowed", {2, 4}, 1, 4, false, -1, false},
                      ShowCase{"FirstLevelOfTheSessionWhenAllowed", {2, 4}, 1, 4, true, -1, true},
                      ShowCase{"LongerTableKeepsItsLastGap", {3, 5, 10}, 3, 20, false, -1, true},
                      ShowCase{"LongerTableOffGap", {3, 5, 10}, 3, 12, false, -1, false},
                      ShowCase{"OneEntryOnly", {5}, 3, 5, false, -1, true},
                      ShowCase{"OneEntryNeverRepeats", {5}, 3, 10, false, -1, false},
                      ShowCase{"ZeroStepNeverRepeats", {4, 4}, 3, 8, false, -1, false},
                      ShowCase{"NegativeStepNeverRepeats", {6, 3}, 3, 9, false, -1, false},
                      ShowCase{"NegativeStepStillShowsListed", {6, 3}, 3, 3, false, -1, true},
                      ShowCase{"EmptyTable", {}, 3, 4, true, -1, false},
                      ShowCase{"ClaimedOnThisLevel", {2, 4}, 3, 4, false, 4, false},
                      ShowCase{"ClaimedOnAnotherLevel", {2, 4}, 3, 4, false, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopupOfferRules, ClaimedOnThisLevelShowsAgainWhenTheConfigurationAllows) {
    // The same numbers as the ClaimedOnThisLevel case, which hides the offer while this switch is
    // off.
    configs.OfferPopupsCanBeShownIfClaimedAtSameLevel = true;
    RuleOffer offer(false);
    offer.SetLastClaimedLifetimeReadableLevelIndex(4);
    EXPECT_TRUE(offer.CheckShouldBeShownBasedOnLeveIndex(3, 4, std::vector<int>{2, 4}, false));
}

// The check looks for the latest due level before the given one and compares it with the last
// claim. For {2, 4} that is none at level 1, 4 at level 5, and 6 at level 7 through the repeating
// gap of 2, so a claim on 4 settles level 5 but not level 7.
TEST_F(PopupOfferRules, MissedOnlyWhenTheLastDueLevelWentUnclaimed) {
    const std::vector<int> table{2, 4};
    RuleOffer missable(true);
    EXPECT_FALSE(missable.LevelBasedOfferMissCheck(table, 1)) << "before the first due level";
    EXPECT_TRUE(missable.LevelBasedOfferMissCheck(table, 5)) << "level 4 was due and never claimed";
    missable.SetLastClaimedLifetimeReadableLevelIndex(4);
    EXPECT_FALSE(missable.LevelBasedOfferMissCheck(table, 5));
    EXPECT_TRUE(missable.LevelBasedOfferMissCheck(table, 7)) << "level 6 was due since";
    EXPECT_FALSE(RuleOffer(false).LevelBasedOfferMissCheck(table, 5)) << "an offer that cannot be missed";
}

TEST_F(PopupOfferRules, TheLastClaimedLevelIsStoredUnderTheOffersKey) {
    RuleOffer offer(false);
    EXPECT_EQ(offer.LastClaimedLifetimeReadableLevelIndexPrefKey(),
              "RuleOffer_LastClaimedLifetimeReadableLevelIndex");
    EXPECT_EQ(offer.LastClaimedLifetimeReadableLevelIndex(), -1) << "never claimed";
    offer.SetLastClaimedLifetimeReadableLevelIndex(6);
    // Reads the store directly, past the offer. The fallback of -1 differs from 6, so an unwritten
    // value could not pass.
    EXPECT_EQ(engine::Prefs::GetInt("RuleOffer_LastClaimedLifetimeReadableLevelIndex", -1), 6);
}

}  // namespace
