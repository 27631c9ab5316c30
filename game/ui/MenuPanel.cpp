#include "game/ui/MenuPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/flow/GameManager.h"

void MenuPanel::Awake() {
    if (startButton) startButton->onClick.Subscribe(this, &MenuPanel::StartButton_OnStartButtonClicked);
    if (settingsButton)
        settingsButton->onClick.Subscribe(this, &MenuPanel::SettingsButton_OnSettingsButtonClicked);
}

void MenuPanel::OnInitialize() {
    if (!settingsPopup) {
        engine::LogError("\"", gameObject().Path(), "\": the menu has no settings popup");
        return;
    }
    settingsPopup->Initialize(*GameManager());
    settingsPopup->HidePanel();
}

void MenuPanel::StartButton_OnStartButtonClicked() {
    if (::GameManager* manager = GameManager()) manager->StartGameplay();
}

void MenuPanel::SettingsButton_OnSettingsButtonClicked() {
    if (settingsPopup) settingsPopup->ShowPanel();
}
