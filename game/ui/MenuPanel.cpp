#include "game/ui/MenuPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"

void MenuPanel::Awake() {
    engine::Handle<MenuPanel> self(this);
    if (startButton)
        startToken_ = startButton->onClick.Subscribe([self] {
            if (self) self->StartButton_OnStartButtonClicked();
        });
    if (settingsButton)
        settingsToken_ = settingsButton->onClick.Subscribe([self] {
            if (self) self->SettingsButton_OnSettingsButtonClicked();
        });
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

void MenuPanel::OnDestroy() {
    if (startButton) startButton->onClick.Unsubscribe(startToken_);
    if (settingsButton) settingsButton->onClick.Unsubscribe(settingsToken_);
    UIPanel::OnDestroy();
}
