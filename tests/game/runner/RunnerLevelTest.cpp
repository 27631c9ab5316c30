/*
 * Checks how a level initialises its managers, looks them up by type, maps distances to
 * mini-games, plays its ending and places objects across a road. All but the last test build a
 * TestLevel, or a struct derived from it, attach managers and road segments, and then call
 * Initialize. The order matters, because roads and managers have to be in the scene before the
 * level gathers them. Small stub components count their hook calls, so a test can tell a hook that
 * ran once from one that ran twice or not at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/runner/EndingAreaBase.h"
#include "game/runner/MiniGameBase.h"
#include "game/runner/RunnerLevelObjectTransform.h"
#include "game/runner/RunnerTestLevel.h"

namespace {

using engine::Vec3;
using runnertest::LogLines;
using runnertest::TestLevel;

// Counts its hooks and records the order in which managers of a level initialise.
class CountingManager : public RunnerLevelManagerBase {
public:
    // Not owned, and null when a test has no interest in the order. A vector set here must outlive
    // the level's Initialize call.
    std::vector<std::string>* order = nullptr;
    int initializeCount = 0;
    int activeChanges = 0;
    int refreshes = 0;

protected:
    // Records the object's name rather than its type, so the expected order can be written as
    // plain strings.
    void OnInitialize() override {
        ++initializeCount;
        if (order) order->push_back(gameObject().Name());
    }
    // The new state is ignored. Only the number of calls matters, which shows whether setting the
    // same state twice is filtered out before the hook.
    void OnActiveStateChanged(bool) override { ++activeChanges; }
    void OnLevelRefresh(::RunnerLevel&) override { ++refreshes; }
};
// Two otherwise identical types let GetManager tell them apart by type, while a lookup of
// CountingManager matches either.
class GateManager final : public CountingManager {};
class ObstacleManager final : public CountingManager {};

class TestMiniGame final : public MiniGameBase {};

// The geometry overrides only satisfy the abstract interface. The tests look at when the ending
// animation starts and finishes, not at where the area lies.
class TestEndingArea final : public EndingAreaBase {
public:
    int started = 0;
    RoadPoint GetEntryPoint() const override { return RoadPoint(); }
    RoadPoint GetExitPoint() const override { return RoadPoint(); }
    RoadPoint GetPoint(float, float) const override { return RoadPoint(); }
    RoadPoint GetClosestPoint(const Vec3&) const override { return RoadPoint(); }
    float GetLength(float) const override { return 0.f; }

protected:
    void OnEndingAnimationStarted() override { ++started; }
};

// Parents the object directly to the level root, since only direct children count as the level's
// managers. The order pointer is set after AddComponent, which is early enough because nothing is
// recorded until the level initialises.
template <class T>
T* AddManager(TestLevel& t, const std::string& name, std::vector<std::string>* order = nullptr) {
    engine::GameObject* go = t.scene.CreateGameObject(name, &t.root->transform());
    T* manager = go->AddComponent<T>();
    manager->order = order;
    return manager;
}

TEST(RunnerLevel, InitialisesTheRoadManagerFirstThenChildrenInOrder) {
    TestLevel t;
    std::vector<std::string> order;
    // The road manager is the level's second child here; it still goes first.
    AddManager<GateManager>(t, "Gates", &order);
    t.roadsObject->transform().SetAsLastSibling();
    // A child without a manager must be passed over and must not leave a null entry in the list.
    t.scene.CreateGameObject("Decoration", &t.root->transform());
    engine::GameObject* deep = t.scene.CreateGameObject("Deep", &t.root->transform());
    // Created without the order vector, so a wrong initialisation would not show there; the
    // IsInitialized check below is what catches it.
    GateManager* nested = t.scene.CreateGameObject("Nested", &deep->transform())->AddComponent<GateManager>();
    AddManager<ObstacleManager>(t, "Obstacles", &order);
    t.AddStraight(10.f);
    t.Initialize();

    const auto managers = t.level->GetManagers();
    ASSERT_EQ(managers.size(), 3u) << "the road manager once, then one per child that has one";
    EXPECT_EQ(managers[0], t.roads);
    EXPECT_EQ(managers[1]->gameObject().Name(), "Gates");
    EXPECT_EQ(managers[2]->gameObject().Name(), "Obstacles");
    // The road manager does not write to this vector, so its first place is proved by managers[0]
    // above and by the road-reading test below.
    EXPECT_EQ(order, (std::vector<std::string>{"Gates", "Obstacles"}));
    EXPECT_FALSE(nested->IsInitialized()) << "managers below a direct child are not the level's";
    for (RunnerLevelManagerBase* m : managers) {
        EXPECT_TRUE(m->IsInitialized());
        EXPECT_EQ(m->RunnerLevel(), t.level);
    }
    EXPECT_TRUE(t.level->IsInitialized());
}

// Road positions are ready when the other managers initialise.
class RoadReadingManager final : public RunnerLevelManagerBase {
public:
    // Starts at a value no road length can have, so a hook that never ran cannot pass for a road
    // of length zero.
    float lengthSeen = -1.f;

protected:
    void OnInitialize() override { lengthSeen = RunnerLevel()->roadManager->TotalRoadLength(); }
};

TEST(RunnerLevel, OtherManagersMayReadTheRoadWhileInitialising) {
    TestLevel t;
    auto* reader =
        t.scene.CreateGameObject("Reader", &t.root->transform())->AddComponent<RoadReadingManager>();
    // Puts the reader ahead of the roads among the siblings. Plain child order would initialise it
    // before the road length is known, so reading 12 proves that the road manager went first.
    t.roadsObject->transform().SetAsLastSibling();
    t.AddStraight(12.f);
    t.Initialize();
    EXPECT_NEAR(reader->lengthSeen, 12.f, 1e-3f);
}

TEST(RunnerLevel, WithoutARoadManagerTheOtherManagersStillInitialiseOnce) {
    // Without a road manager, roads and roadsObject stay null, so AddRoad and AddStraight must not
    // be called on this level.
    TestLevel t(false);
    LogLines log;
    GateManager* gates = AddManager<GateManager>(t, "Gates");
    // A road manager the level was not told about is still never initialised twice.
    RoadManager* stray = t.scene.CreateGameObject("Roads", &t.root->transform())->AddComponent<RoadManager>();
    t.Initialize();
    EXPECT_EQ(gates->initializeCount, 1);
    // Being a direct child is not enough for a RoadManager: the level's roadManager field is still
    // null, so the stray one is skipped.
    EXPECT_FALSE(stray->IsInitialized());
    EXPECT_TRUE(t.level->AllMiniGames().empty());
    EXPECT_EQ(t.level->GetMiniGameFromDistance(0.f), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no road manager"), 1u);
    EXPECT_TRUE(t.level->IsInitialized());
}

TEST(RunnerLevel, GetManagerCachesFindsAndDoesNotCacheMisses) {
    TestLevel t;
    GateManager* gates = AddManager<GateManager>(t, "Gates");
    t.Initialize();
    EXPECT_EQ(t.level->GetManager<GateManager>(), gates);
    EXPECT_EQ(t.level->GetManager<GateManager>(), gates);
    EXPECT_EQ(t.level->GetManager<RoadManager>(), t.roads);
    EXPECT_EQ(t.level->GetManager<ObstacleManager>(), nullptr);
    EXPECT_EQ(t.level->GetManager<ObstacleManager>(), nullptr);
    // Added after Initialize, so the lookup has to search again and cannot rely on what was
    // gathered at initialisation.
    ObstacleManager* added = AddManager<ObstacleManager>(t, "Obstacles");
    EXPECT_EQ(t.level->GetManager<ObstacleManager>(), added) << "a miss was not cached";
    // Both counting managers match the base class. Gates comes first among the children, so it
    // wins over Obstacles.
    EXPECT_EQ(t.level->GetManager<CountingManager>(), gates)
        << "a base class finds the first manager of its kind";
}

TEST(RunnerLevel, ActiveStateAndRefreshReachEveryManagerOnce) {
    TestLevel t;
    GateManager* gates = AddManager<GateManager>(t, "Gates");
    ObstacleManager* obstacles = AddManager<ObstacleManager>(t, "Obstacles");
    t.Initialize();
    // This call accounts for the single change expected of obstacles. The level's later request
    // finds the same state and must not add a second.
    obstacles->SetActiveState(true);  // already in the state the level will ask for
    t.level->SetActiveState(true);
    t.level->SetActiveState(true);
    EXPECT_TRUE(t.level->IsActive());
    EXPECT_EQ(gates->activeChanges, 1);
    EXPECT_EQ(obstacles->activeChanges, 1);
    EXPECT_TRUE(t.roads->IsActive());
    t.level->RefreshLevel();
    EXPECT_EQ(gates->refreshes, 1);
    EXPECT_EQ(obstacles->refreshes, 1);
}

// Roads of 20 | mini-game 10 | 30 | mini-game 15 | 5.
struct TwoMiniGames : TestLevel {
    TestMiniGame* first;
    TestMiniGame* second;
    // Each mini-game sits on its road's object and is given that road by hand. Everything must be
    // in place before Initialize, which works out the distances. The segments then cover 0-20,
    // 20-30, 30-60, 60-75 and 75-80.
    TwoMiniGames() {
        AddStraight(20.f);
        GenericSplineRoad* firstRoad = AddStraight(10.f);
        AddStraight(30.f);
        GenericSplineRoad* secondRoad = AddStraight(15.f);
        AddStraight(5.f);
        first = firstRoad->gameObject().AddComponent<TestMiniGame>();
        first->road = firstRoad;
        second = secondRoad->gameObject().AddComponent<TestMiniGame>();
        second->road = secondRoad;
        Initialize();
    }
};

// A mini-game's affected stretch runs from the end of the previous game area, or from the start of
// the road, up to its own area. The first therefore covers 0 to 20 and the second 30 to 60.
TEST(RunnerLevel, MiniGamesAffectTheRoadUpToTheirOwn) {
    TwoMiniGames t;
    ASSERT_EQ(t.level->AllMiniGames().size(), 2u);
    EXPECT_NEAR(t.first->AffectedStartDistance(), 0.f, 1e-3f);
    EXPECT_NEAR(t.first->AffectedEndDistance(), 20.f, 1e-3f);
    EXPECT_NEAR(t.first->GameAreaStartDistance(), 20.f, 1e-3f);
    EXPECT_NEAR(t.first->GameAreaEndDistance(), 30.f, 1e-3f);
    EXPECT_NEAR(t.second->AffectedStartDistance(), 30.f, 1e-3f);
    EXPECT_NEAR(t.second->AffectedEndDistance(), 60.f, 1e-3f);
    EXPECT_NEAR(t.second->GameAreaEndDistance(), 75.f, 1e-3f);
    EXPECT_TRUE(t.first->IsInitialized());
    EXPECT_EQ(t.first->Level(), 1);

    struct Case {
        float distance;
        MiniGameBase* expected;
    };
    // The boundaries are taken from the mini-game itself, because summed segment lengths may
    // differ slightly from 20 and 30 and the lookup is tested exactly on the edge.
    const float firstStart = t.first->AffectedEndDistance();
    const float firstEnd = t.first->GameAreaEndDistance();
    // Both ends of an affected stretch are included, so 20 still gives the first mini-game and 30
    // already gives the second. Inside a game area (25, 70), after the last one (80) and before
    // the road (-1) there is none.
    const Case cases[] = {
        {0.f, t.first},       {firstStart, t.first}, {25.f, nullptr},
        {firstEnd, t.second}, {45.f, t.second},      {t.second->AffectedEndDistance(), t.second},
        {70.f, nullptr},      {80.f, nullptr},       {-1.f, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.level->GetMiniGameFromDistance(c.distance), c.expected) << "distance " << c.distance;
}

TEST(RunnerLevel, EndingSequenceWithoutAnEndingAreaCallsBackAtOnce) {
    TestLevel t;
    t.AddStraight(10.f);
    t.Initialize();
    int calls = 0;
    // With nothing to wait for, the callback runs inside the call itself, so no frame has to be
    // stepped before counting.
    t.level->PlayEndingSequence([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

TEST(RunnerLevel, EndingSequenceWaitsForTheEndingArea) {
    TestLevel t;
    t.AddStraight(10.f);
    // The ending area goes under the roads object before Initialize, so that the road manager
    // picks it up as its ending road.
    auto* ending =
        t.scene.CreateGameObject("Ending", &t.roadsObject->transform())->AddComponent<TestEndingArea>();
    t.Initialize();
    ASSERT_EQ(t.roads->EndingRoad(), ending);
    int calls = 0;
    t.level->PlayEndingSequence([&] { ++calls; });
    EXPECT_EQ(ending->started, 1);
    EXPECT_TRUE(ending->IsEndingAnimationActive());
    EXPECT_EQ(calls, 0);
    // The test ends the animation by hand. This releases the held callback exactly once and clears
    // the active state.
    ending->EndingAnimationFinished();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(ending->IsEndingAnimationActive());
}

// A level object on a road 8 wide, 40 long.
struct PlacedObject : TestLevel {
    RunnerLevelObjectTransform* placed;
    // The object is created only after the level is initialised, so UpdateTransform finds finished
    // road data. A width of 8 puts the road edges at x = -4 and x = 4.
    PlacedObject() {
        AddStraight(40.f, 8.f);
        Initialize();
        placed =
            scene.CreateGameObject("Gate", &root->transform())->AddComponent<RunnerLevelObjectTransform>();
    }
};

// The offset is clamped to -1..1 and stored, then scaled by the half width of 4, and the position
// is kept half an object width inside the edges. Offset 1 with width 2 gives 4, pulled in to 3.
// With width 12 the limits cross (2 and -2), and the lower one, -4 + 6 = 2, is used.
TEST(RunnerLevelObjectTransform, PlacesOnTheRoadAndKeepsTheWholeObjectOnIt) {
    struct Case {
        const char* name;
        float offset, width;
        float storedOffset;
        float x;
    };
    const Case cases[] = {
        {"centre", 0.f, 1.f, 0.f, 0.f},
        {"inside", 0.5f, 1.f, 0.5f, 2.f},
        {"beyond the edge is stored back clamped", 1.5f, 0.f, 1.f, 4.f},
        {"beyond the left edge", -3.f, 0.f, -1.f, -4.f},
        {"the width narrows placement, not the stored value", 1.f, 2.f, 1.f, 3.f},
        {"wider than the road goes to min + h", -1.f, 12.f, -1.f, 2.f},
    };
    for (const Case& c : cases) {
        // A fresh level for each case, since UpdateTransform writes the clamped offset back into
        // the object.
        PlacedObject t;
        t.placed->roadDistance = 10.f;
        t.placed->roadOffset = c.offset;
        t.placed->objectWidth = c.width;
        t.placed->UpdateTransform();
        EXPECT_FLOAT_EQ(t.placed->roadOffset, c.storedOffset) << c.name;
        EXPECT_NEAR(t.placed->transform().Position().x, c.x, 1e-3f) << c.name;
        EXPECT_NEAR(t.placed->transform().Position().z, 10.f, 1e-3f) << c.name;
    }
}

// Both comparisons are strict: a distance equal to the object's own is neither ahead nor behind.
TEST(RunnerLevelObjectTransform, DistanceComparisons) {
    PlacedObject t;
    t.placed->roadDistance = 10.f;
    EXPECT_TRUE(t.placed->IsGivenDistanceAhead(11.f));
    EXPECT_FALSE(t.placed->IsGivenDistanceAhead(10.f));
    EXPECT_TRUE(t.placed->IsGivenDistanceBehind(9.f));
    EXPECT_FALSE(t.placed->IsGivenDistanceBehind(10.f));
    EXPECT_EQ(t.placed->ParentRunnerLevel(), t.level);
}

TEST(RunnerLevelObjectTransform, ZeroWidthRoadGivesNoNaN) {
    TestLevel t;
    // Both spline points have zero width, so any division by the road width would spread NaN or
    // infinity into the position.
    t.AddRoad({{{0.f, 0.f, 0.f}, 0.f}, {{0.f, 0.f, 20.f}, 0.f}}, "Thread");
    t.Initialize();
    auto* placed =
        t.scene.CreateGameObject("Sign", &t.root->transform())->AddComponent<RunnerLevelObjectTransform>();
    placed->roadDistance = 5.f;
    placed->roadOffset = 0.7f;
    placed->UpdateTransform();
    const Vec3 p = placed->transform().Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.z, 5.f, 1e-3f);
}

TEST(RunnerLevelObjectTransform, OutsideALevelNothingMoves) {
    engine::Scene scene;
    auto* placed = scene.CreateGameObject("Loose")->AddComponent<RunnerLevelObjectTransform>();
    placed->roadDistance = 5.f;
    placed->roadOffset = 3.f;
    placed->UpdateTransform();
    EXPECT_EQ(placed->transform().Position(), Vec3(0.f));
    // Not even the clamp to 1 is applied: without a level above it, the object keeps the offset of
    // 3 as it was set.
    EXPECT_EQ(placed->roadOffset, 3.f);
}

}  // namespace
