/*
 * Checks the shipped level data by building it: each listed level, the separate test level and the
 * scenery templates. Levels are created through the LevelManager that comes from the level list
 * template, then their road segments are walked for gaps, shape and finish. The last test puts a
 * player on the road and lets it run to the end at the configured speed, which ties together road
 * geometry, colliders, follower and events. Tests using the shipped list must first assert that
 * the manager was found, since the fixture leaves it null when loading fails.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/TemplateLibrary.h"
#include "engine/physics/CharacterController.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/app/GameMain.h"
#include "game/core/GameConfigs.h"
#include "game/ending/PreEndingSplineRoad.h"
#include "game/flow/LevelManager.h"
#include "game/runner/EndingAreaBase.h"
#include "game/runner/RunnerFollowerInput.h"
#include "game/runner/RunnerFollower_CharacterController.h"
#include "game/runner/RunnerTestLevel.h"
#include "support/GameWorld.h"

namespace {

using engine::Vec3;
using runnertest::LogLines;

// The shipped level list in a scene of its own, with an in-memory save.
struct ShippedLevels : support::GameWorld {
    GameConfigs configs;
    LevelManager* manager = nullptr;

    // The configuration is published before the list is instantiated, so whatever the template
    // creates can already read it.
    ShippedLevels() {
        GameConfigs::Instance = &configs;
        engine::GameObject* list = engine::TemplateLibrary::Default().Instantiate("levels/levels", scene);
        if (list) manager = list->GetComponent<LevelManager>();
    }
    ~ShippedLevels() { GameConfigs::Instance = nullptr; }

    // The test level built on its own.
    RunnerLevel* CreateTestLevel() {
        // The flag has to be set before CreateLevel(), which then builds the test level instead of
        // the first entry of the list.
        manager->enableTestLevel = true;
        manager->CreateLevel(0);
        return manager->CurrentRunnerLevelInstance();
    }
    void Step(float dt) { GameWorld::Step(1, dt); }
};

// Looks at the road's direct children and their own active flag; one that is switched on is
// enough.
bool AnyDecorationOn(const RoadBase& road) {
    for (engine::Transform* group : road.transform().Children())
        if (group->gameObject().ActiveSelf()) return true;
    return false;
}

TEST(LevelContent, EveryListedLevelBuildsWithAChainedRoadAndScenery) {
    // Declared before the fixture, so messages from loading the list count too.
    LogLines log;
    ShippedLevels shipped;
    ASSERT_NE(shipped.manager, nullptr) << "levels/levels must be a LevelManager object";
    const auto& list = shipped.manager->levelDatas;
    ASSERT_GE(list.size(), 5u);
    EXPECT_FALSE(shipped.manager->enableTestLevel) << "the shipped list plays its own levels";

    std::set<int> ids;
    std::set<std::string> shapes;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string name = list[i].LevelTemplate.name;
        // The insertion reports false for an ID already in the set, which exposes a duplicate at
        // its second use.
        EXPECT_TRUE(ids.insert(list[i].ID).second) << name << ": ID " << list[i].ID << " is used twice";
        shipped.manager->CreateLevel(static_cast<int>(i));
        RunnerLevel* level = shipped.manager->CurrentRunnerLevelInstance();
        ASSERT_NE(level, nullptr) << name;
        RoadManager* roads = level->roadManager.Get();
        ASSERT_NE(roads, nullptr) << name;
        const auto& segments = roads->Roads();
        EXPECT_GE(segments.size(), 4u) << name;
        EXPECT_GT(roads->TotalRoadLength(), 100.f) << name;

        bool straight = false, curved = false, decorated = false;
        std::string shape;
        for (size_t k = 0; k < segments.size(); ++k) {
            RoadBase* road = segments[k].Get();
            const RoadPoint entry = road->GetEntryPoint();
            const RoadPoint exit = road->GetExitPoint();
            // The first segment has no predecessor to join.
            if (k > 0) {
                const Vec3 gap = entry.Position - segments[k - 1]->GetExitPoint().Position;
                EXPECT_LT(glm::length(gap), 1e-3f)
                    << name << ": segment " << k << " starts where the last ended";
            }
            // The dot product of the two directions is 1 when the road leaves as it entered;
            // 0.9999 allows a deviation of about 0.8 degrees before a segment counts as curved.
            const float turn = glm::dot(entry.Forward, exit.Forward);
            (turn > 0.9999f ? straight : curved) = true;
            decorated |= AnyDecorationOn(*road);
            // Builds a fingerprint of the level from each segment's rounded centre-line length and
            // its kind, for example "40s 31c ". Two levels with the same string have the same
            // sequence of roads, up to rounding.
            shape += engine::Concat(engine::math::RoundToEvenInt(road->GetLength(0.f)),
                                    turn > 0.9999f ? "s " : "c ");
        }
        EXPECT_TRUE(straight && curved) << name << " has straights and curves";
        ASSERT_NE(roads->PreEndingRoad(), nullptr) << name << " has a pre-ending road";
        EXPECT_GT(roads->PreEndingRoad()->DepthCount(), 0) << name << " has rows of blocks";
        EXPECT_EQ(segments.back().Get(), roads->EndingRoad()) << name << " ends with an ending area";
        EXPECT_TRUE(decorated) << name << " turns on some roadside scenery";
        EXPECT_TRUE(shapes.insert(shape).second) << name << " has the same road shape as an earlier level";
        // A frame between levels, as the game has: the level unloaded goes with its tweens.
        shipped.Step(1.f / 60.f);
    }
    // Checked once after the loop, so a single warning from any level fails the test and its text
    // is printed.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u) << log.Text(engine::LogLevel::Error);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u) << log.Text(engine::LogLevel::Warning);
}

TEST(LevelContent, TestLevelIsAStraightACurveAndAStraightFinishThenTheFinale) {
    ShippedLevels shipped;
    ASSERT_NE(shipped.manager, nullptr);
    RunnerLevel* level = shipped.CreateTestLevel();
    ASSERT_NE(level, nullptr);
    const auto& segments = level->roadManager->Roads();
    ASSERT_EQ(segments.size(), 5u);
    // Entry against exit direction: 1 for a straight, 0 for a quarter turn. The ending area is the
    // fifth segment and is left out of this comparison.
    const float turns[] = {1.f, 0.f, 1.f, 1.f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(glm::dot(segments[k]->GetEntryPoint().Forward, segments[k]->GetExitPoint().Forward),
                    turns[k], 1e-3f);
    EXPECT_EQ(segments[3].Get(), level->roadManager->PreEndingRoad());
    EXPECT_EQ(segments[4].Get(), level->roadManager->EndingRoad());
}

TEST(LevelContent, SceneryTemplatesAndTheEnvironmentBuild) {
    LogLines log;
    // This test uses a bare scene without the fixture, so it registers the game's classes itself
    // before any template is instantiated.
    GameMain::RegisterClasses();
    engine::Scene scene;
    for (const char* name : {"scenery/Tree", "scenery/PineTree", "scenery/Bush", "scenery/Rock",
                             "scenery/Post", "scenery/House", "scenery/Tower", "scenery/Environment"})
        EXPECT_NE(engine::TemplateLibrary::Default().Instantiate(name, scene), nullptr) << name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0u);
}

// A player on the character controller, standing on the road's collider, runs the whole test level
// at the configured runner speed.
TEST(LevelContent, FollowerRunsTheTestLevelToItsEndInTheExpectedTime) {
    ShippedLevels shipped;
    ASSERT_NE(shipped.manager, nullptr);
    RunnerLevel* level = shipped.CreateTestLevel();
    ASSERT_NE(level, nullptr);

    engine::GameObject* player = shipped.scene.CreateGameObject("Player");
    auto* controller = player->AddComponent<engine::CharacterController>();
    controller->SetRadius(0.4f);
    controller->SetHeight(1.8f);
    // Half the height is 0.9, so a centre at 0.92 puts the bottom of the capsule 0.02 above the
    // player's origin.
    controller->SetCenter({0.f, 0.92f, 0.f});
    auto* follower = player->AddComponent<RunnerFollower_CharacterController>();
    follower->baseMovementSpeed = shipped.configs.MainPlayerRunnerForwardSpeed;
    follower->moveTweenSpeed = shipped.configs.MainPlayerRunnerMoveTweenSpeed;
    follower->baseAngularSpeed = shipped.configs.MainPlayerAngularSpeed;
    follower->lateralSpeed = shipped.configs.MainPlayerRunnerLateralSpeed;
    auto* input = player->AddComponent<RunnerFollowerInput>();
    input->runnerFollower = follower;
    input->SetActiveState(true);
    // The follower needs its level before it can be placed on the road, and it starts running only
    // once it has been placed.
    follower->Initialize(level);
    follower->TeleportToPosition(0.f, 0.f);
    follower->SetActiveState(true);

    // Filled by the subscription below, which begins after the follower was placed; the first
    // segment is therefore missing from the expected names, leaving four for five segments.
    std::vector<std::string> roadsEntered;
    const auto onActiveRoadChanged = follower->OnActiveRoadChanged.Subscribe(
        [&](RoadBase*, RoadBase* road) { roadsEntered.push_back(road->gameObject().Name()); });
    int finishedFrame = -1;
    int frame = 0;
    const auto onAllRoadFinished = follower->OnAllRoadFinished.Subscribe([&] {
        // Keeps the first report only, so a repeated event could not move the measured time.
        if (finishedFrame < 0) finishedFrame = frame;
    });

    constexpr float Dt = 1.f / 60.f;
    const float length = level->roadManager->TotalRoadLength();
    // Each frame covers speed times Dt; 120 units at a speed of 10, for instance, would take 720
    // frames.
    const float expectedFrames = length / (shipped.configs.MainPlayerRunnerForwardSpeed * Dt);
    float lowest = 1e9f, highest = -1e9f;
    int grounded = 0;
    // The 120 extra frames, two seconds, bound the loop: a follower that gets stuck fails the
    // assertion below instead of hanging the test.
    while (finishedFrame < 0 && frame < static_cast<int>(expectedFrames) + 120) {
        // Counted before the step, so the callback fired inside it records the number of the frame
        // in progress.
        ++frame;
        shipped.Step(Dt);
        lowest = std::min(lowest, player->transform().Position().y);
        highest = std::max(highest, player->transform().Position().y);
        grounded += controller->IsGrounded();
    }
    ASSERT_GT(finishedFrame, 0) << "the end of the road was never reached";
    EXPECT_NEAR(static_cast<float>(finishedFrame), expectedFrames, 1.f)
        << "frames to run " << length << " units";
    EXPECT_EQ(roadsEntered, (std::vector<std::string>{"Bend", "Finish", "PreEnding", "Ending"}));
    // Two frames without ground contact are tolerated in the whole run, so a gap in the collider
    // that leaves the player airborne for longer shows up here.
    EXPECT_GE(grounded, frame - 2) << "the player stands on the road's collider";
    EXPECT_GT(lowest, -0.05f);
    EXPECT_LT(highest, 0.1f);
    // The reference is the centre line at the full length of the road; the body follows its road
    // point with some lag, hence the allowance of 2 units.
    const Vec3 end = level->roadManager->GetRoadPoint(length, 0.f).Position;
    EXPECT_LT(glm::length(player->transform().Position() - end), 2.f)
        << "it ends at the exit, trailing its road point";
}

}  // namespace
