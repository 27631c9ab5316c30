/*
 * Checks how a linear level index becomes a level to play, and how levels are created, replaced,
 * skipped and unloaded. A helper builds a manager over small in-memory templates, two of them
 * broken on purpose, with IDs that start at 100 so that a result shows which list position was
 * played. The index lives in the preferences and keeps growing, while the list repeats below it.
 * The configuration and the preferences are global, so the helper installs its own before the
 * manager is made and clears the configuration pointer at the end.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TemplateLibrary.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/app/GameMain.h"
#include "game/core/GameConfigs.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/flow/LevelManager.h"
#include "game/runner/RoadManager.h"
#include "game/runner/RunnerLevel.h"
#include "support/LevelJson.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace {

// A level manager with `count` levels (IDs 100, 101, ...) whose templates are small in-memory levels.
struct LevelList {
    engine::Scene scene;
    GameConfigs configs;
    // Owned by the scene as a component, so it is not deleted here.
    LevelManager* manager;

    explicit LevelList(int count = 10) {
        // A new in-memory store for every list, so no stored index carries over from an earlier
        // case and nothing reaches the disk.
        engine::Prefs::Install(engine::PreferencesStore::InMemory());
        GameConfigs::Instance = &configs;
        GameMain::RegisterClasses();
        auto& library = engine::TemplateLibrary::Default();
        nlohmann::json plain = support::PlainLevel(20.f);
        plain["name"] = "Plain";
        library.Add("test/levels/Plain", std::move(plain));
        // Loads without trouble but has no RunnerLevel on its root, so it fails only after it has
        // been instantiated.
        library.Add("test/levels/NoLevelRoot", {{"name", "Stray"}});
        // A valid level except for one child whose template is not registered. The root loads, and
        // the fault lies one layer down.
        nlohmann::json brokenPiece = support::PlainLevel(20.f);
        brokenPiece["children"].push_back({{"template", "test/pieces/Missing"}});
        library.Add("test/levels/BrokenPiece", std::move(brokenPiece));
        manager = scene.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        for (int i = 0; i < count; ++i) manager->levelDatas.push_back({100 + i, {"test/levels/Plain"}});
        // An ID outside the list's range, so the test level cannot be mistaken for a listed one.
        manager->testLevel = {999, {"test/levels/Plain"}};
    }
    // Runs before the members are destroyed, so the global pointer is cleared while the
    // configuration still exists.
    ~LevelList() { GameConfigs::Instance = nullptr; }

    // Turns the ID back into a list position: 107 gives 7. -1 means that no level was found.
    int LevelFor(int linearIndex) const {
        const LevelData* data = manager->GetCurrentLevelData(linearIndex);
        return data ? data->ID - 100 : -1;
    }
};

TEST(LevelManager, RepetitionPastTheLastLevel) {
    struct Case {
        const char* name;
        int levels, skip;
        std::vector<std::pair<int, int>> indexToLevel;
    };
    // The expected levels follow skip + (index - levels) % (levels - skip) once the index passes
    // the list. With 10 levels and 2 skipped, index 18 gives 2 + 8 % 8 = 2, and 1000 gives 2 + 990
    // % 8 = 8. The skip is held between 0 and levels - 1, which keeps the divisor at 1 or more.
    const Case cases[] = {
        {"inside the list", 10, 2, {{0, 0}, {5, 5}, {9, 9}}},
        {"ten levels, skipping two", 10, 2, {{10, 2}, {11, 3}, {17, 9}, {18, 2}, {26, 2}, {1000, 8}}},
        {"skipping none repeats the whole list", 10, 0, {{10, 0}, {19, 9}, {20, 0}}},
        {"skipping all but the last", 10, 9, {{9, 9}, {10, 9}, {50, 9}}},
        {"skipping the whole list acts as all but the last", 10, 10, {{9, 9}, {10, 9}, {11, 9}}},
        {"skipping more than the list", 10, 25, {{10, 9}, {123, 9}}},
        {"a negative skip acts as 0", 10, -1, {{10, 0}, {11, 1}, {20, 0}}},
        {"a very negative skip acts as 0", 10, -1000, {{10, 0}}},
        {"one level repeats forever", 1, 0, {{0, 0}, {1, 0}, {7, 0}}},
    };
    support::LogLines log;
    for (const Case& c : cases) {
        LevelList list(c.levels);
        list.configs.LevelSkipCountAtRepeat = c.skip;
        for (const auto& [index, level] : c.indexToLevel)
            EXPECT_EQ(list.LevelFor(index), level) << c.name << ": linear index " << index;
    }
}

// The test level replaces the choice of level but not the progress: the index still moves from 0
// to 1 while ID 999 is played both times.
TEST(LevelManager, TestLevelPlaysForEveryIndexWhileTheIndexAdvances) {
    LevelList list;
    list.manager->enableTestLevel = true;
    for (int index : {0, 3, 10, 57}) EXPECT_EQ(list.manager->GetCurrentLevelData(index)->ID, 999);
    list.manager->Initialize();
    list.manager->CreateLevel(list.manager->LinearLevelIndex());
    list.manager->SetLinearLevelIndex(list.manager->LinearLevelIndex() + 1);
    list.manager->CreateLevel(list.manager->LinearLevelIndex());
    EXPECT_EQ(list.manager->CurrentLevelUniqueID(), 999);
    EXPECT_EQ(list.manager->LinearLevelIndex(), 1);
}

TEST(LevelManager, FreshInstallationPlaysTheFirstLevel) {
    LevelList list;
    list.manager->Initialize();
    // Reading the ID before a level exists is allowed and gives -1, not the ID of the level to
    // come.
    EXPECT_EQ(list.manager->CurrentLevelUniqueID(), -1) << "before any level exists";
    EXPECT_EQ(list.manager->CurrentLevelData(), nullptr);
    EXPECT_EQ(list.manager->LinearLevelIndex(), 0);
    // The readable index starts at 1, one above the linear index.
    EXPECT_EQ(list.manager->ReadableLinearLevelIndex(), 1);
    list.manager->CreateLevel(list.manager->LinearLevelIndex());
    EXPECT_EQ(list.manager->CurrentLevelUniqueID(), 100);
}

TEST(LevelManager, SessionIndexCountsFromTheStartOfTheSession) {
    LevelList list;
    // Stored before Initialize, which takes the start of the session from it: 7 - 7 + 1 is 1, and
    // after one level 8 - 7 + 1 is 2.
    engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, 7);  // the game restarts here
    list.manager->Initialize();
    EXPECT_EQ(list.manager->ReadableLinearLevelIndexForSession(), 1);
    EXPECT_EQ(list.manager->ReadableLinearLevelIndex(), 8);
    list.manager->SetLinearLevelIndex(list.manager->LinearLevelIndex() + 1);
    EXPECT_EQ(list.manager->ReadableLinearLevelIndexForSession(), 2);
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::LinearLevelIndex), 8) << "written through at once";
}

// Pins the order of events when a level is replaced: the old one is announced while it still
// exists, then the new one once it is initialised.
TEST(LevelManager, CreatingALevelReplacesTheOldOne) {
    LevelList list;
    list.manager->Initialize();
    std::vector<std::string> events;
    const auto onRunnerLevelCreated = list.manager->OnRunnerLevelCreated.Subscribe([&](RunnerLevel* level) {
        events.push_back("created " + std::string(level->IsInitialized() ? "initialised" : "raw"));
    });
    const auto onBeforeRunnerLevelDestroyed =
        list.manager->OnBeforeRunnerLevelDestroyed.Subscribe([&](RunnerLevel* level) {
            // Listeners may still read the level in this event, so its object must not be marked
            // as destroyed yet.
            events.push_back(level->gameObject().IsDestroyed() ? "destroyed early" : "before destroy");
        });

    list.manager->CreateLevel(0);
    RunnerLevel* first = list.manager->CurrentRunnerLevelInstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform().Parent(), &list.manager->transform());
    EXPECT_EQ(first->transform().Position(), engine::Vec3(0.f));
    EXPECT_NEAR(first->roadManager->TotalRoadLength(), 20.f, 1e-3f);

    // A raw pointer could not show the removal, whereas the handle turns false once the object is
    // really gone.
    engine::Handle<RunnerLevel> old(first);
    list.manager->CreateLevel(1);
    EXPECT_EQ(events,
              (std::vector<std::string>{"created initialised", "before destroy", "created initialised"}));
    // The old level is marked but still reachable until the flush, so code running later in the
    // same frame does not meet freed memory.
    EXPECT_TRUE(old->IsDestroyed()) << "the old level goes at the end of the frame";
    EXPECT_NE(list.manager->CurrentRunnerLevelInstance(), first);
    EXPECT_EQ(list.manager->CurrentLevelUniqueID(), 101);
    list.scene.FlushDestroyed();
    EXPECT_FALSE(old);
}

TEST(LevelManager, UnloadingClearsTheCurrentLevel) {
    LevelList list;
    list.manager->Initialize();
    int before = 0;
    const auto onBeforeRunnerLevelDestroyed =
        list.manager->OnBeforeRunnerLevelDestroyed.Subscribe([&](RunnerLevel*) { ++before; });
    // Unloading without a level is allowed and raises no event, so callers need not check first.
    list.manager->UnloadLevel();
    EXPECT_EQ(before, 0) << "nothing to unload";
    list.manager->CreateLevel(3);
    list.manager->UnloadLevel();
    EXPECT_EQ(before, 1);
    EXPECT_EQ(list.manager->CurrentRunnerLevelInstance(), nullptr);
    EXPECT_EQ(list.manager->CurrentLevelUniqueID(), -1);
}

TEST(LevelManager, BadListsAndTemplatesAreReportedNotFatal) {
    support::LogLines log;
    {
        // An empty list: creating a level and asking for data both have to give null instead of
        // indexing into nothing.
        LevelList list(0);
        list.manager->CreateLevel(0);
        EXPECT_EQ(list.manager->CurrentRunnerLevelInstance(), nullptr);
        EXPECT_EQ(list.manager->GetCurrentLevelData(4), nullptr);
    }
    {
        LevelList list(3);
        EXPECT_EQ(list.LevelFor(-5), 0) << "a damaged stored index plays the first level";
    }
    {
        LevelList list(2);
        list.manager->levelDatas[0].LevelTemplate = {"test/levels/NoLevelRoot"};
        list.manager->levelDatas[1].LevelTemplate = {"test/levels/Missing"};
        list.manager->CreateLevel(0);
        EXPECT_EQ(list.manager->CurrentRunnerLevelInstance(), nullptr);
        // Checked without a flush, so the stray root has to leave the manager at once and not at
        // the end of the frame.
        EXPECT_EQ(list.manager->transform().ChildCount(), 0u) << "a root without RunnerLevel is removed";
        list.manager->CreateLevel(1);
        EXPECT_EQ(list.manager->CurrentRunnerLevelInstance(), nullptr);
    }
    // Five bad inputs went in above, two on the empty list, one negative index and two broken
    // templates, and each should leave at least one line.
    EXPECT_GE(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 5u);
}

// A broken level must not block progress: creation tries the following indices until one builds
// and stores the index it reached, so the next start does not meet the same fault.
TEST(LevelManager, ALevelThatCannotBeBuiltIsSkippedAndTheIndexMovesOn) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, const char*>> brokenLevels;  // list position, its template
        int storedIndex;
        int playedLevel;  // list position
        int indexAfter;
    };
    // In the last row position 3 is broken, so the index moves to 4. That is past the list of four
    // and repeats from position 0, while the index itself stays 4.
    const Case cases[] = {
        {"a missing template", {{0, "test/levels/Missing"}}, 0, 1, 1},
        {"a root without a level", {{1, "test/levels/NoLevelRoot"}}, 1, 2, 2},
        {"a broken piece inside", {{1, "test/levels/BrokenPiece"}}, 1, 2, 2},
        {"two in a row", {{1, "test/levels/Missing"}, {2, "test/levels/BrokenPiece"}}, 1, 3, 3},
        {"the last one, into the repeats", {{3, "test/levels/Missing"}}, 3, 0, 4},
    };
    for (const Case& c : cases) {
        support::LogLines log;
        LevelList list(4);
        for (const auto& [position, levelTemplate] : c.brokenLevels)
            list.manager->levelDatas[static_cast<size_t>(position)].LevelTemplate = {levelTemplate};
        // Moves the player to the broken level first, because creation is asked for the stored
        // index.
        list.manager->SetLinearLevelIndex(c.storedIndex);
        list.manager->CreateLevel(list.manager->LinearLevelIndex());
        ASSERT_NE(list.manager->CurrentRunnerLevelInstance(), nullptr) << c.name;
        EXPECT_EQ(list.manager->CurrentLevelUniqueID(), 100 + c.playedLevel) << c.name;
        EXPECT_EQ(list.manager->LinearLevelIndex(), c.indexAfter) << c.name;
        EXPECT_EQ(list.manager->transform().ChildCount(), 1u)
            << c.name << ": nothing of the broken levels is left";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "skipped")) << c.name;
    }
}

TEST(LevelManager, WhenNoLevelCanBeBuiltTheGameSaysSoAndQuitsWithAnError) {
    support::LogLines log;
    // Declared before the application, so the directory is removed only after the application is
    // gone.
    const support::TempDir dataDir("runner-no-level");
    engine::AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.String();
    engine::Application app(options);
    ASSERT_TRUE(app.Initialize()) << app.Error();
    // Built after the application has started, so the list's own preferences and configuration are
    // the ones in use.
    LevelList list(3);
    for (LevelData& data : list.manager->levelDatas) data.LevelTemplate = {"test/levels/BrokenPiece"};
    list.manager->CreateLevel(0);
    EXPECT_EQ(list.manager->CurrentRunnerLevelInstance(), nullptr);
    // Skipping found nothing to play, so the index is not left at the last one tried. A later
    // start with working levels continues from the same place.
    EXPECT_EQ(list.manager->LinearLevelIndex(), 0) << "the index stays where the player was";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "none of the 3 level(s) can be built"));
    EXPECT_TRUE(app.QuitRequested());
    // The quit was requested before the loop starts, so Run returns with the error code instead of
    // waiting for frames.
    EXPECT_EQ(app.Run(), 1);
}

TEST(LevelManager, SavedIndexOutOfRangeIsMendedAtOnce) {
    constexpr int intMax = std::numeric_limits<int>::max();
    struct Case {
        int stored;
        int read;
        int afterWin;  // read after moving on by one level
    };
    // A negative index reads as 0 and moves on to 1. One above the maximum reads as the maximum
    // and stays there after a win.
    const Case cases[] = {
        {-5, 0, 1},
        {std::numeric_limits<int>::min(), 0, 1},
        {intMax, LevelManager::MaxLinearLevelIndex, LevelManager::MaxLinearLevelIndex},
        {LevelManager::MaxLinearLevelIndex, LevelManager::MaxLinearLevelIndex,
         LevelManager::MaxLinearLevelIndex},
    };
    support::LogLines log;
    for (const Case& c : cases) {
        LevelList list(3);
        engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, c.stored);
        EXPECT_EQ(list.manager->LinearLevelIndex(), c.read) << c.stored;
        // Only the negative values are mended in storage. The largest int stays as stored and is
        // limited when it is read.
        EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::LinearLevelIndex), std::max(c.stored, 0))
            << c.stored << ": a negative index is written back as 0 at once";
        list.manager->SetLinearLevelIndex(list.manager->LinearLevelIndex() + 1);
        EXPECT_EQ(list.manager->LinearLevelIndex(), c.afterWin) << c.stored << ": saturates, never overflows";
        // Even the highest index has to lead to a level, so a mended save is playable.
        EXPECT_NE(list.manager->GetCurrentLevelData(list.manager->LinearLevelIndex()), nullptr) << c.stored;
    }
    // One line for each of the two negative rows, although the index is read several times: the
    // first read writes 0 back, so later reads find nothing to report.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "is negative"), 2u);
}

TEST(LevelManager, IsASingleton) {
    LevelList list;
    EXPECT_EQ(LevelManager::Instance(), list.manager);
    engine::GameObject* second = list.scene.CreateGameObject("Second");
    second->AddComponent<LevelManager>();
    // The newcomer gives way, and its whole game object goes with it, not just the component. The
    // first manager stays registered.
    EXPECT_TRUE(second->IsDestroyed());
    EXPECT_EQ(LevelManager::Instance(), list.manager);
}

}  // namespace
