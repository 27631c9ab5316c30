#pragma once
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIPanel.h"
#include "game/ui/UpgradesPanel.h"

// The screen of a prepared level waiting for the first tap: start and settings buttons, and the
// settings popup that lives on it.
class MenuPanel final : public UIPanel {
public:
    engine::Handle<engine::Button> startButton;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<SettingsPopup> settingsPopup;
    engine::Handle<UpgradesPanel> upgradesPanel;

    template <class V>
    void Reflect(V& v) {
        v("startButton", startButton);
        v("settingsButton", settingsButton);
        v("settingsPopup", settingsPopup);
        v("upgradesPanel", upgradesPanel);
    }

    // Not before the first level: there is nothing to spend yet.
    bool CanDisplayUpgradesPanel() const;

    void StartButton_OnStartButtonClicked();
    void SettingsButton_OnSettingsButtonClicked();

protected:
    void Awake() override;
    void OnInitialize() override;
    void OnShowPanel() override;
};
