/*
 * Opens the settings popup from the real menu and checks its close button, its privacy link and
 * its switches. The fixture replaces the URL opener with one that records addresses, so the link
 * tests see what would be opened without starting a browser. The switches are checked against the
 * stored preferences in both directions: read when the panel is shown, written when clicked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/platform/OpenUrl.h"
#include "game/core/PlayerPrefKeys.h"
#include "game/support/AudioManager.h"
#include "game/support/HapticManager.h"
#include "game/ui/SettingsPopup.h"

namespace screenstest {
namespace {

class SettingsPopupTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        // SetUrlOpener hands back the opener it replaces, which is kept for TearDown. Returning
        // true tells the caller that the address was opened.
        previous_ = engine::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        ToMenu();
        popup = ui->menuPanel->settingsPopup.Get();
        ASSERT_NE(popup, nullptr);
    }
    void TearDown() override {
        // The recording opener captures this fixture, so it must not stay installed after the
        // test.
        engine::SetUrlOpener(previous_);
        ScreensTestScene::TearDown();
    }

    SettingsPopup* popup = nullptr;
    std::vector<std::string> opened;

private:
    engine::UrlOpener previous_;
};

TEST_F(SettingsPopupTest, TheSettingsButtonOpensItAndCloseHidesIt) {
    EXPECT_FALSE(popup->IsShown()) << "hidden by the menu at initialisation";
    ASSERT_TRUE(ui->menuPanel->settingsButton->Click());
    EXPECT_TRUE(popup->IsShown());
    ASSERT_TRUE(popup->closeButton->Click());
    EXPECT_FALSE(popup->IsShown());
    EXPECT_EQ(manager->CurrentGameState(), GameState::Menu);
}

TEST_F(SettingsPopupTest, PrivacyPolicyOpensTheConfiguredHttpsAddress) {
    ui->menuPanel->settingsButton->Click();
    ASSERT_TRUE(popup->privacyPolicyButton->Click());
    EXPECT_EQ(opened, std::vector<std::string>{std::string(SettingsPopup::DefaultPrivacyURL)});
}

TEST_F(SettingsPopupTest, AnAddressThatIsNotPlainHttpsIsRefused) {
    // The first three use another scheme. The fourth begins like the expected address, but its
    // host is the part after the @ sign. The last one contains a space.
    for (const char* bad :
         {"http://dravogames.example/privacy", "javascript:alert(1)", "file:///etc/passwd",
          "https://dravogames.example@evil.example/", "", "https://dravogames.example/a b"}) {
        popup->DravoGamesPrivacyURL = bad;
        EXPECT_FALSE(popup->PrivacyPolicyButtonClicked()) << bad;
    }
    EXPECT_TRUE(opened.empty());
    // A lower bound, since the scene may log problems of its own besides the six refusals.
    EXPECT_GE(problems.size(), 6u) << "every refusal is logged";
}

TEST_F(SettingsPopupTest, SwitchesShowAndWriteTheStoredSettings) {
    // Stored before ShowPanel, because the switches take their state from the preferences when the
    // panel is shown.
    engine::Prefs::SetInt(PlayerPrefKeys::IsSoundEnabled, 0);
    popup->ShowPanel();
    EXPECT_FALSE(popup->soundToggle->IsOn());
    EXPECT_TRUE(popup->vibrationToggle->IsOn()) << "absent means on";
    EXPECT_FALSE(engine::Prefs::HasKey(PlayerPrefKeys::IsVibrationEnabled)) << "showing writes nothing";

    ASSERT_TRUE(popup->vibrationToggle->Click());
    EXPECT_FALSE(HapticManager::IsVibrationEnabled());
    // Sound was stored as 0, so one click turns it on and must write 1.
    ASSERT_TRUE(popup->soundToggle->Click());
    EXPECT_TRUE(AudioManager::IsSoundEnabled());
    EXPECT_EQ(engine::Prefs::GetInt(PlayerPrefKeys::IsSoundEnabled, -1), 1);
}

}  // namespace
}  // namespace screenstest
