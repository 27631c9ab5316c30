#pragma once
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "game/ui/SettingsPopup.h"
#include "game/ui/UIPanel.h"

// The card over a paused run: resume, or open the settings. Game time stands still while it is
// shown and runs again as it was once it is hidden.
class PausePanel final : public UIPanel {
public:
    engine::Handle<engine::Button> resumeButton;
    engine::Handle<engine::Button> settingsButton;
    engine::Handle<SettingsPopup> settingsPopup;

    template <class V>
    void Reflect(V& v) {
        v("resumeButton", resumeButton);
        v("settingsButton", settingsButton);
        v("settingsPopup", settingsPopup);
    }

    bool IsPopup() const override { return true; }

    void ResumeButtonClicked();
    void SettingsButtonClicked();

protected:
    void Awake() override;
    void OnInitialize() override;
    void OnShowPanel() override;
    void OnHidePanel() override;

private:
    float timeScaleBeforePause_ = 1.f;
    bool holdsTime_ = false;
};
