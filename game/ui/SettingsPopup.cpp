#include "game/ui/SettingsPopup.h"

#include "engine/platform/OpenUrl.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"

void SettingsPopup::OnInitialize() {
    Unsubscribe();
    engine::Handle<SettingsPopup> self(this);
    if (closeButton)
        closeToken_ = closeButton->onClick.Subscribe([self] {
            if (self) self->CloseButtonClicked();
        });
    if (privacyPolicyButton)
        privacyToken_ = privacyPolicyButton->onClick.Subscribe([self] {
            if (self) self->PrivacyPolicyButtonClicked();
        });
    if (vibrationToggle)
        vibrationToken_ = vibrationToggle->onValueChanged.Subscribe([self](bool value) {
            if (self) self->VibrationToggleValueChanged(value);
        });
    if (soundToggle)
        soundToken_ = soundToggle->onValueChanged.Subscribe([self](bool value) {
            if (self) self->SoundToggleValueChanged(value);
        });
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
    AudioManager::PlaySound(SoundID::Button);
    AudioManager::SetIsSoundEnabled(value);
}

void SettingsPopup::Unsubscribe() {
    if (closeButton) closeButton->onClick.Unsubscribe(closeToken_);
    if (privacyPolicyButton) privacyPolicyButton->onClick.Unsubscribe(privacyToken_);
    if (vibrationToggle) vibrationToggle->onValueChanged.Unsubscribe(vibrationToken_);
    if (soundToggle) soundToggle->onValueChanged.Unsubscribe(soundToken_);
}

void SettingsPopup::OnDestroy() {
    Unsubscribe();
    UIPanel::OnDestroy();
}
