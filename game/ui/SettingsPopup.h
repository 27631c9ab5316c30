#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/ui/UIPanel.h"

// The settings card over the menu: sound and vibration switches, the privacy policy page and a
// close button. The switches show and write the audio and haptics managers' stored settings.
class SettingsPopup final : public UIPanel {
public:
    static constexpr std::string_view DefaultPrivacyURL = "https://dravogames.example/privacy-policy";

    // A scene setting only: never taken from remote values, and opened only as a checked https address.
    std::string DravoGamesPrivacyURL{DefaultPrivacyURL};
    engine::Handle<engine::Button> closeButton;
    engine::Handle<engine::Button> privacyPolicyButton;
    engine::Handle<engine::Toggle> vibrationToggle;
    engine::Handle<engine::Toggle> soundToggle;

    template <class V>
    void Reflect(V& v) {
        v("DravoGamesPrivacyURL", DravoGamesPrivacyURL);
        v("closeButton", closeButton);
        v("privacyPolicyButton", privacyPolicyButton);
        v("vibrationToggle", vibrationToggle);
        v("soundToggle", soundToggle);
    }

    bool IsPopup() const override { return true; }
    void CloseFromBack() override { CloseButtonClicked(); }

    void CloseButtonClicked();
    // False when the address was refused or could not be opened.
    bool PrivacyPolicyButtonClicked();
    void VibrationToggleValueChanged(bool value);
    void SoundToggleValueChanged(bool value);

protected:
    void OnInitialize() override;
    void OnShowPanel() override;

private:
    std::vector<engine::Subscription> subscriptions_;
};
