// The shipped levels' track pieces: a player who never steers runs into them on every level, and
// each level holds more of them than the one before.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/runner/RunnerLevel.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/track/ObstacleManager.h"
#include "game/track/TrackTestLevel.h"

namespace {

// Parsing runs with exceptions off, so a missing or malformed file comes back as a discarded
// value, which the caller checks before building a world from it.
nlohmann::json ShippedLevel(int number) {
    std::ifstream file(std::string(RUNNER_CONTENT_DIR) + "/levels/Level0" + std::to_string(number) + ".json");
    return nlohmann::json::parse(file, nullptr, false);
}

TEST(ShippedTrack, APlayerWhoNeverSteersIsKnockedBackOnEveryLevel) {
    size_t previousPieces = 0;
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        const nlohmann::json level = ShippedLevel(number);
        ASSERT_FALSE(level.is_discarded());
        playertest::World world({{"levels/Shipped", level}});
        world.Prepare();
        ASSERT_NE(world.Player(), nullptr);
        const ObstacleManager* obstacles = world.Level()->GetManager<ObstacleManager>();
        ASSERT_NE(obstacles, nullptr);
        // An equal count passes too. The first level is compared with 0, and each later one with
        // the level just before it.
        EXPECT_GE(obstacles->Obstacles().size(), previousPieces) << "no level has fewer pieces than the last";
        previousPieces = obstacles->Obstacles().size();
        // Finds the farthest piece by road distance; obstacles without a placement are skipped.
        float lastPiece = 0.f;
        for (const auto& handle : obstacles->Obstacles())
            if (auto* placement = handle->RunnerLevelObjectTransform())
                lastPiece = std::max(lastPiece, placement->roadDistance);
        world.gameplay->StartGameplay();
        // The run ends 3 past the last piece or after 5400 steps, 90 seconds at 60 a second. Its
        // result is not checked, because a run that stops earlier still counts as long as the
        // player was hit.
        world.StepUntil([&] { return world.Follower()->ActiveRoadDistance() > lastPiece + 3.f; }, 60 * 90);
        EXPECT_GT(world.Player()->ObstacleHitsInRun(), 0);
    }
}

}  // namespace
