/*
 * Generates roadside scenery along a straight test road and checks the count, position, parent and
 * reuse of the objects. The numbers follow from the road: its length divided by the interval gives
 * the objects per side, and half its width plus the side distance gives their x. Generation draws
 * from the global random generator, so the level seeds it last in its constructor, and a test that
 * compares two runs must seed it again. DestroyEnvironmentAssets() hides objects for the next
 * GenerateEnvironmentAssets() call, which reuses those that fit and lets the others go.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/TemplateLibrary.h"
#include "game/runner/EnvironmentManager.h"
#include "game/runner/RunnerTestLevel.h"

namespace {

using engine::Vec3;
using runnertest::LogLines;
using runnertest::TestLevel;

// A straight road 105 long and 8 wide, and a scenery manager with two plain templates.
struct SceneryLevel : TestLevel {
    // The templates go into the process-wide library, before the manager that refers to them by
    // name. Seeding comes after all set-up, so draws made while building the road cannot shift the
    // scenery.
    EnvironmentManager* environment;
    SceneryLevel() {
        auto& library = engine::TemplateLibrary::Default();
        library.Add("test/Tree", {{"name", "Tree"}});
        library.Add("test/Rock", {{"name", "Rock"}});
        AddStraight(105.f, 8.f);
        Initialize();
        environment = scene.CreateGameObject("Environment")->AddComponent<EnvironmentManager>();
        environment->environmentAssetTemplates = {{"test/Tree"}, {"test/Rock"}};
        environment->forwardInterval = 10.f;
        environment->sideDistance = 3.f;
        environment->Initialize();
        engine::Random::Global().Seed(11);
    }
    std::vector<Vec3> Positions() const {
        std::vector<Vec3> out;
        for (const auto& asset : environment->EnvironmentAssets()) out.push_back(asset->Position());
        return out;
    }
};

TEST(EnvironmentManager, BothSidesOfA105RoadAtInterval10) {
    SceneryLevel t;
    // An empty height range takes the randomness out of y.
    t.environment->heightMin = t.environment->heightMax = 0.5f;
    t.environment->GenerateEnvironmentAssets(*t.roads);
    const auto positions = t.Positions();
    ASSERT_EQ(positions.size(), 20u);
    // The list holds the whole left side first, then the right. 105 / 10 gives ten objects per
    // side, spread evenly at 105 / 10 = 10.5 instead of 10, so they stand at 0, 10.5 and so on up
    // to 94.5, with none at the far end. In x they stand at 8 / 2 + 3 = 7 either way.
    for (size_t i = 0; i < 20; ++i) {
        const bool left = i < 10;
        const float nominal = 10.5f * static_cast<float>(i % 10);
        EXPECT_NEAR(positions[i].z, nominal, 1e-3f) << "object " << i;
        EXPECT_NEAR(positions[i].x, left ? -7.f : 7.f, 1e-3f)
            << "half the width plus the side distance, object " << i;
        EXPECT_NEAR(positions[i].y, 0.5f, 1e-5f) << "object " << i;
        EXPECT_EQ(t.environment->EnvironmentAssets()[i]->Parent(), &t.environment->transform());
    }
}

TEST(EnvironmentManager, OneSideGetsOneObjectPerInterval) {
    for (Placement side : {Placement::Left, Placement::Right}) {
        SceneryLevel t;
        t.environment->placement = side;
        t.environment->GenerateEnvironmentAssets(*t.roads);
        const auto positions = t.Positions();
        ASSERT_EQ(positions.size(), 10u);
        for (const Vec3& p : positions) EXPECT_NEAR(p.x, side == Placement::Left ? -7.f : 7.f, 1e-3f);
    }
}

TEST(EnvironmentManager, JitterStaysWithinItsShares) {
    SceneryLevel t;
    t.environment->forwardIntervalRandomness = 1.f;
    t.environment->sideDistanceRandomness = 1.f;
    t.environment->heightMin = -1.f;
    t.environment->heightMax = 2.f;
    t.environment->GenerateEnvironmentAssets(*t.roads);
    const auto positions = t.Positions();
    ASSERT_EQ(positions.size(), 20u);
    for (size_t i = 0; i < positions.size(); ++i) {
        const float nominal = 10.5f * static_cast<float>(i % 10);
        // Half an interval either way; the first one may go below 0 and read as its mirror.
        EXPECT_NEAR(std::fabs(positions[i].z - nominal), 5.f, 1e-3f) << "object " << i;
        // The inner absolute value folds both sides together, the outer one both directions of the
        // shift. A share of 1 moves an object by half the side distance of 3, so it stands at 5.5
        // or 8.5 from the centre. Likewise the shift in z is half the interval of 10, not half the
        // 10.5 spacing.
        EXPECT_NEAR(std::fabs(std::fabs(positions[i].x) - 7.f), 1.5f, 1e-3f) << "object " << i;
        EXPECT_GE(positions[i].y, -1.f);
        EXPECT_LE(positions[i].y, 2.f);
    }
}

// The interval divides the road length, so zero has to be caught before any object is made; the
// child count shows that none was created and left unlisted.
TEST(EnvironmentManager, ZeroIntervalWarnsAndCreatesNothing) {
    SceneryLevel t;
    LogLines log;
    t.environment->forwardInterval = 0.f;
    t.environment->GenerateEnvironmentAssets(*t.roads);
    EXPECT_TRUE(t.environment->EnvironmentAssets().empty());
    EXPECT_EQ(t.environment->transform().ChildCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Forward Interval is zero which leads NaN issue"), 1u);
}

TEST(EnvironmentManager, NoTemplatesIsReportedAndCreatesNothing) {
    SceneryLevel t;
    LogLines log;
    t.environment->environmentAssetTemplates.clear();
    t.environment->GenerateEnvironmentAssets(*t.roads);
    EXPECT_TRUE(t.environment->EnvironmentAssets().empty());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "no scenery templates"), 1u);
}

TEST(EnvironmentManager, SwappedHeightRangeIsPutRight) {
    SceneryLevel t;
    // Created after the level, so it counts only what the second Initialize() below reports.
    LogLines log;
    t.environment->heightMin = 3.f;
    t.environment->heightMax = 1.f;
    t.environment->Initialize();
    EXPECT_EQ(t.environment->heightMin, 1.f);
    EXPECT_EQ(t.environment->heightMax, 3.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "swapped"), 1u);
}

TEST(EnvironmentManager, DestroyHidesTheScenery_TheNextReusesItInTheSamePlaces_TheRestGoes) {
    SceneryLevel fresh;
    // 105 / 21 gives five objects per side, ten in all. This level has nothing kept, so its
    // positions are the reference for the reuse below.
    fresh.environment->forwardInterval = 21.f;
    fresh.environment->GenerateEnvironmentAssets(*fresh.roads);
    const std::vector<Vec3> freshPositions = fresh.Positions();

    SceneryLevel t;
    t.environment->GenerateEnvironmentAssets(*t.roads);
    ASSERT_EQ(t.environment->transform().ChildCount(), 20u);
    std::vector<engine::Transform*> before;
    for (const auto& asset : t.environment->EnvironmentAssets()) before.push_back(asset.Get());
    t.environment->DestroyEnvironmentAssets();
    EXPECT_TRUE(t.environment->EnvironmentAssets().empty());
    // The objects must still exist here, only switched off, or these pointers could not be
    // followed.
    for (engine::Transform* asset : before) EXPECT_FALSE(asset->gameObject().ActiveSelf());

    // A shorter level: ten objects, all of them kept ones.
    t.environment->forwardInterval = 21.f;
    // Placing the first twenty objects used up random draws, so the generator goes back to the
    // seed with which the fresh level started. Without this the positions could not match.
    engine::Random::Global().Seed(11);
    t.environment->GenerateEnvironmentAssets(*t.roads);
    // Ten of the twenty kept objects find no use; a frame passes before the count so that their
    // removal has taken effect.
    t.Step();
    EXPECT_EQ(t.environment->transform().ChildCount(), 10u) << "the unused kept objects are destroyed";
    EXPECT_EQ(t.Positions(), freshPositions) << "kept objects stand where new ones would";
    std::vector<engine::Transform*> reused;
    for (const auto& asset : t.environment->EnvironmentAssets()) {
        EXPECT_TRUE(asset->gameObject().ActiveSelf());
        // Only the addresses are compared, since half of the objects in this list are gone by now.
        EXPECT_NE(std::find(before.begin(), before.end(), asset.Get()), before.end());
        reused.push_back(asset.Get());
    }

    // Other templates: nothing kept fits, so everything is new and every kept object goes.
    engine::TemplateLibrary::Default().Add("test/Post", {{"name", "Post"}});
    // Hides the ten objects again, so they are on offer when the template list changes.
    t.environment->DestroyEnvironmentAssets();
    t.environment->environmentAssetTemplates = {{"test/Post"}};
    t.environment->GenerateEnvironmentAssets(*t.roads);
    t.Step();
    EXPECT_EQ(t.environment->transform().ChildCount(), 10u);
    for (const auto& asset : t.environment->EnvironmentAssets())
        EXPECT_EQ(std::find(reused.begin(), reused.end(), asset.Get()), reused.end());
}

}  // namespace
