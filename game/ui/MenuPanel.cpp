/*
 * Connects the menu's buttons to starting the run and opening the settings, and shows the upgrades
 * panel when the level allows it. Awake subscribes the buttons, OnInitialize passes the managers
 * on to the child panels, and OnShowPanel decides about the upgrades on each show. Missing parts
 * are logged or skipped, so the rest of the menu still works.
 */
#include "game/ui/MenuPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameplayController.h"
#include "game/flow/LevelManager.h"

void MenuPanel::Awake() {
    if (startButton) startButton->onClick.Subscribe(this, &MenuPanel::StartButton_OnStartButtonClicked);
    if (settingsButton)
        settingsButton->onClick.Subscribe(this, &MenuPanel::SettingsButton_OnSettingsButtonClicked);
}

void MenuPanel::OnInitialize() {
    const GameplayController* gameplay = GameManager()->gameplayController.Get();
    ::UpgradesController* upgrades = gameplay ? gameplay->upgradesController.Get() : nullptr;
    // Without the controller the panel stays uninitialized, and the menu goes on without it.
    if (upgradesPanel && upgrades)
        upgradesPanel->Initialize(*upgrades, true);
    else
        engine::LogError("\"", gameObject().Path(),
                         "\": no upgrades panel or controller; nothing is bought in the menu");
    if (!settingsPopup) {
        engine::LogError("\"", gameObject().Path(), "\": the menu has no settings popup");
        return;
    }
    settingsPopup->Initialize(*GameManager());
    // The popup starts hidden whatever the scene says; the settings button opens it.
    settingsPopup->HidePanel();
}

void MenuPanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // The check is repeated on each show, as the level index can have changed since the last one.
    if (!upgradesPanel || !CanDisplayUpgradesPanel()) return;
    upgradesPanel->Show();
    upgradesPanel->RefreshWidgetsActivity();
}

bool MenuPanel::CanDisplayUpgradesPanel() const {
    const LevelManager* levels = LevelManager::Instance();
    // The readable index of the first level is 1. Without a level manager the answer is no.
    return levels && levels->ReadableLinearLevelIndex() != 1;
}

void MenuPanel::StartButton_OnStartButtonClicked() {
    // The leading :: names the class, because inside a panel the plain name finds the accessor.
    if (::GameManager* manager = GameManager()) manager->StartGameplay();
}

void MenuPanel::SettingsButton_OnSettingsButtonClicked() {
    if (settingsPopup) settingsPopup->ShowPanel();
}
