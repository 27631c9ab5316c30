/*
 * Stops game time while the panel is shown and gives back the earlier time scale when it is
 * hidden. The holdsTime_ flag pairs the two, so repeated shows or hides change the scale once.
 * Resuming just hides the panel, and OnHidePanel does the rest.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/support/AudioManager.h"

void PausePanel::Awake() {
    if (resumeButton) resumeButton->onClick.Subscribe(this, &PausePanel::ResumeButtonClicked);
    if (settingsButton) settingsButton->onClick.Subscribe(this, &PausePanel::SettingsButtonClicked);
}

void PausePanel::OnInitialize() {
    if (!settingsPopup) {
        engine::LogError("\"", gameObject().Path(), "\": the pause panel has no settings popup");
        return;
    }
    settingsPopup->Initialize(*GameManager());
    settingsPopup->HidePanel();
}

void PausePanel::OnShowPanel() {
    UIPanel::OnShowPanel();
    // A second show would read the scale of 0 set by the first and save it, and hiding would then
    // leave the game stopped.
    if (holdsTime_) return;
    timeScaleBeforePause_ = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.f);
    holdsTime_ = true;
}

void PausePanel::OnHidePanel() {
    UIPanel::OnHidePanel();
    // The settings opened from here must not stay up over the running game.
    if (settingsPopup && settingsPopup->IsShown()) settingsPopup->HidePanel();
    // Hidden at start-up too, before it ever stopped time.
    if (!holdsTime_) return;
    // Restores the saved value rather than 1, so a run that was at 0.5 goes on at 0.5.
    engine::Time::SetTimeScale(timeScaleBeforePause_);
    holdsTime_ = false;
}

void PausePanel::ResumeButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    HidePanel();
}

void PausePanel::SettingsButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    if (settingsPopup) settingsPopup->ShowPanel();
}
