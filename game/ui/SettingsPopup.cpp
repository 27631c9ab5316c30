/*
 * Connects the card's controls to the sound and haptics managers. OnInitialize subscribes the
 * handlers, OnShowPanel loads the stored settings into the toggles, and a later toggle change goes
 * straight to its manager. The popup keeps no copy of the settings, so closing it has nothing to
 * save.
 */
#include "game/ui/SettingsPopup.h"

#include "engine/platform/OpenUrl.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"

void SettingsPopup::OnInitialize() {
    // Initialising again replaces the earlier subscriptions instead of doubling them.
    subscriptions_.clear();
    // Each control is optional: one that is not set in the scene gets no subscription.
    if (closeButton)
        subscriptions_.push_back(closeButton->onClick.Subscribe([this] { CloseButtonClicked(); }));
    if (privacyPolicyButton)
        subscriptions_.push_back(
            privacyPolicyButton->onClick.Subscribe([this] { PrivacyPolicyButtonClicked(); }));
    if (vibrationToggle)
        subscriptions_.push_back(vibrationToggle->onValueChanged.Subscribe(
            [this](bool value) { VibrationToggleValueChanged(value); }));
    if (soundToggle)
        subscriptions_.push_back(
            soundToggle->onValueChanged.Subscribe([this](bool value) { SoundToggleValueChanged(value); }));
}

void SettingsPopup::OnShowPanel() {
    UIPanel::OnShowPanel();
    // Showing the stored values is not a change: no click sound, no write.
    if (vibrationToggle) {
        vibrationToggle->SetIsOnWithoutNotify(HapticManager::IsVibrationEnabled());
        vibrationToggle->Select();
    }
    if (soundToggle) {
        soundToggle->SetIsOnWithoutNotify(AudioManager::IsSoundEnabled());
        soundToggle->Select();
    }
}

// CloseFromBack comes through here too, so leaving with back plays the same click as the button.
void SettingsPopup::CloseButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    HidePanel();
}

bool SettingsPopup::PrivacyPolicyButtonClicked() {
    AudioManager::PlaySound(SoundID::Button);
    return engine::OpenUrl(DravoGamesPrivacyURL);
}

void SettingsPopup::VibrationToggleValueChanged(bool value) {
    AudioManager::PlaySound(SoundID::Button);
    HapticManager::SetIsVibrationEnabled(value);
}

void SettingsPopup::SoundToggleValueChanged(bool value) {
    // The click is requested before the new value is stored, so it is played under the old
    // setting.
    AudioManager::PlaySound(SoundID::Button);
    AudioManager::SetIsSoundEnabled(value);
}
