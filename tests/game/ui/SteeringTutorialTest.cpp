// The first level's drag hint: shown when the run starts, gone at the first drag, not at a tap.
#include <gtest/gtest.h>

#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/flow/LevelManager.h"
#include "game/ui/GameplayPanel.h"
#include "game/ui/SteeringTutorial.h"
#include "support/GameWorld.h"

namespace {

// A small world with only a level manager, a gameplay panel and the hint below it. The panel
// starts unshown, so each test decides when the run begins.
struct HintWorld : support::GameWorld {
    explicit HintWorld(int linearLevelIndex) {
        // Stored before the level manager exists, so the components find the chosen level from the
        // start.
        engine::Prefs::SetInt(PlayerPrefKeys::LinearLevelIndex, linearLevelIndex);
        scene.CreateGameObject("Levels")->AddComponent<LevelManager>();
        engine::GameObject* panelObject = scene.CreateGameObject("GameplayPanel");
        panel = panelObject->AddComponent<GameplayPanel>();
        engine::GameObject* hintObject = scene.CreateGameObject("SteerHint", &panelObject->transform());
        widget = scene.CreateGameObject("Drag", &hintObject->transform());
        hint = hintObject->AddComponent<SteeringTutorial>();
        // The hint has to know its widget before the first frame runs at the end of this
        // constructor.
        hint->tutorialDragDropWidget = widget;
        Step();
    }
    GameplayPanel* panel = nullptr;
    SteeringTutorial* hint = nullptr;
    engine::GameObject* widget = nullptr;
};

TEST(SteeringTutorial, FirstLevelShowsTheHandUntilTheFirstDrag) {
    HintWorld world(0);
    EXPECT_FALSE(world.hint->IsShown()) << "not before the run";
    world.panel->ShowPanel();
    EXPECT_TRUE(world.hint->IsShown());
    // Held for three frames without moving and then released, which makes a tap however long it
    // lasts.
    engine::ScriptedInput::Press({270.f, 700.f});
    world.Step(3);
    engine::ScriptedInput::Release();
    world.Step(2);
    EXPECT_TRUE(world.hint->IsShown()) << "a tap is no steering";
    engine::ScriptedInput::Press({270.f, 700.f});
    world.Step();
    // Moving 50 pixels while pressed makes it a drag, and the hint goes at once, before the
    // release.
    engine::ScriptedInput::Move({320.f, 700.f});
    world.Step();
    EXPECT_FALSE(world.hint->IsShown());
    engine::ScriptedInput::Release();
    world.Step();
    // Hiding and showing the panel again stands for a pause; the hint must remember that the
    // player has already steered.
    world.panel->HidePanel();
    world.panel->ShowPanel();
    EXPECT_FALSE(world.hint->IsShown()) << "back from a pause in the same run";
}

// Index 1 is the second level, so showing the panel, which is enough on index 0, must not bring up
// the hint.
TEST(SteeringTutorial, LaterLevelsNeverShowIt) {
    HintWorld world(1);
    world.panel->ShowPanel();
    EXPECT_FALSE(world.hint->IsShown());
}

}  // namespace
