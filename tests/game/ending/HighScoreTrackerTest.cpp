/*
 * Tests the record of the deepest stop, kept in the preferences store rather than in the tracker.
 * Tests offer depths to the tracker or write the key themselves, then read the record back. A
 * depth of -1 stands for no record, which makes 0 a real one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/ending/HighScoreTracker.h"

namespace {

class HighScoreTrackerTest : public ::testing::Test {
protected:
    // The tracker is built by a member initialiser, before this store is installed, which works
    // because it looks the record up when asked.
    void SetUp() override { engine::Prefs::Install(engine::PreferencesStore::InMemory()); }
    engine::Scene scene;
    HighScoreTracker* tracker = scene.CreateGameObject("HighScore")->AddComponent<HighScoreTracker>();
};

TEST_F(HighScoreTrackerTest, FreshSaveHasNoRecord) {
    EXPECT_FALSE(tracker->HasRecordedAnyHighScore());
    EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), -1);
    tracker->Initialize();
    EXPECT_TRUE(tracker->IsInitialized());
}

// Each stop offers a depth; only a deeper one replaces the record.
TEST_F(HighScoreTrackerTest, OnlyDeeperStopsReplaceTheRecord) {
    struct Step {
        int offered;
        int expected;
    };
    // Offering -1 records nothing, 0 is the first record, and 1 after 3 is ignored.
    const std::vector<Step> steps{{-1, -1}, {0, 0}, {3, 3}, {1, 3}, {3, 3}, {7, 7}};
    for (const Step& step : steps) {
        tracker->TryUpdateHighScore(step.offered);
        EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), step.expected)
            << "after offering " << step.offered;
        EXPECT_EQ(tracker->HasRecordedAnyHighScore(), step.expected >= 0)
            << "after offering " << step.offered;
    }
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex), 7) << "kept in the save";
}

TEST_F(HighScoreTrackerTest, ClearingRemovesTheKeySoAnyStopRecordsAgain) {
    tracker->TryUpdateHighScore(5);
    tracker->ClearHighScore();
    // The key itself must go; storing -1 in its place would fail here.
    EXPECT_FALSE(engine::Prefs::HasKey(PlayerPrefKeys::PreEndingHighscoreDepthIndex));
    EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), -1);
    tracker->TryUpdateHighScore(0);
    EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), 0);
}

TEST_F(HighScoreTrackerTest, ReadsTheSaveOnEveryAccess) {
    engine::Prefs::SetInt(PlayerPrefKeys::PreEndingHighscoreDepthIndex, 4);
    EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), 4);
    // The comparison has to use the 4 written directly to the store, so 2 is refused.
    tracker->TryUpdateHighScore(2);
    EXPECT_EQ(tracker->PreEndingHighscoreDepthIndex(), 4);
}

}  // namespace
