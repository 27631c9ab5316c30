/*
 * Checks the upgrade widgets of the menu and of the finish screen against the upgrade items and
 * the wallet. The fixture saves the second level but leaves ToMenu() to each test, so items can be
 * changed before the panels are built from them. After that, tests change the money or click a
 * button and read the widget at once, without opening the panel again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Button.h"
#include "game/economy/PlayerWallet.h"
#include "game/economy/UpgradeItemBase.h"
#include "game/economy/UpgradesController.h"
#include "game/ui/MenuPanel.h"
#include "game/ui/UpgradeFinishPanelStage.h"
#include "game/ui/UpgradesPanel.h"

namespace screenstest {
namespace {

// The real menu on readable level 2, where its upgrades panel shows.
class UpgradesPanelTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        // The index counts from zero, so 1 is readable level 2. It must be saved before ToMenu()
        // for the menu to open on that level.
        engine::Prefs::SetInt("LinearLevelIndex", 1);
        upgrades = root->GetComponentInChildren<UpgradesController>(true);
        ASSERT_NE(upgrades, nullptr);
    }
    UpgradesPanel& MenuUpgrades() { return *ui->menuPanel->upgradesPanel; }
    UpgradesPanel& FinishUpgrades() { return *Find<UpgradeFinishPanelStage>("UpgradeStage")->upgradesPanel; }
    static std::vector<std::string> Keys(const UpgradesPanel& panel) {
        std::vector<std::string> keys;
        for (const auto& widget : panel.UpgradeItemWidgets()) keys.push_back(widget->UpgradeItem()->Key());
        return keys;
    }
    UpgradeItemWidget& WidgetOf(const UpgradesPanel& panel, std::string_view key) {
        for (const auto& widget : panel.UpgradeItemWidgets())
            if (widget->UpgradeItem()->Key() == key) return *widget;
        ADD_FAILURE() << "no widget for " << key;
        // ADD_FAILURE marks the test as failed but does not leave the function, which still has to
        // return some widget.
        return *panel.UpgradeItemWidgets().front();
    }
    UpgradeItemBase& Item(std::string_view key) {
        for (const auto& item : upgrades->AllUpgradeItems())
            if (item->Key() == key) return *item;
        // GoogleTest catches the exception and fails the test, so a mistyped key ends it here.
        throw std::runtime_error("no item");
    }
    PlayerWallet& Wallet() { return *manager->MainWallet(); }

    UpgradesController* upgrades = nullptr;
};

TEST_F(UpgradesPanelTest, EachEnabledItemShowsOnItsOwnScreenOnly) {
    Item("RangeUpgradeItem").Enabled = false;
    ToMenu();
    EXPECT_EQ(Keys(MenuUpgrades()), (std::vector<std::string>{"PowerUpgradeItem", "RateUpgradeItem"}))
        << "the disabled range upgrade gets no widget";
    EXPECT_EQ(Keys(FinishUpgrades()), (std::vector<std::string>{"YearUpgradeItem", "IncomeUpgradeItem"}));
    EXPECT_FLOAT_EQ(MenuUpgrades().UpgradeItemWidgets()[0]->canvasGroup->alpha, 1.f) << "shown from level 2";
    EXPECT_FLOAT_EQ(FinishUpgrades().UpgradeItemWidgets()[0]->canvasGroup->alpha, 0.f)
        << "hidden until its stage starts";
}

TEST_F(UpgradesPanelTest, TheFirstLevelsMenuShowsNoUpgrades) {
    // Replaces the fixture's level 2 with the first level, before the menu opens.
    engine::Prefs::SetInt("LinearLevelIndex", 0);
    ToMenu();
    EXPECT_FALSE(ui->menuPanel->CanDisplayUpgradesPanel());
    for (const auto& widget : MenuUpgrades().UpgradeItemWidgets()) {
        EXPECT_FLOAT_EQ(widget->canvasGroup->alpha, 0.f);
        // The widgets exist but are transparent, let clicks through and take no room in the
        // layout.
        EXPECT_FALSE(widget->canvasGroup->blocksRaycasts);
        EXPECT_TRUE(widget->layoutElement->ignoreLayout);
    }
}

TEST_F(UpgradesPanelTest, ButtonsFollowTheMoneyWithoutReopeningThePanel) {
    Item("PowerUpgradeItem").Prices = {100, 200};
    ToMenu();
    engine::Button& buy = *WidgetOf(MenuUpgrades(), "PowerUpgradeItem").Button();
    Wallet().SetExactCurrency(90.f);
    EXPECT_FALSE(buy.IsInteractable()) << "90 does not pay 100";
    // 90 + 10 is exactly the price of 100, so this also fixes that having just enough is enough.
    Wallet().AddCurrency(IncomeData("test_earnings", 10.f, true));
    EXPECT_TRUE(buy.IsInteractable());
}

TEST_F(UpgradesPanelTest, BuyingALevelShowsTheNextLevelAndItsPrice) {
    UpgradeItemBase& power = Item("PowerUpgradeItem");
    power.Prices = {10, 20, 30, 12340};
    // Readable levels count from one, so level 3 takes the third price, 30.
    power.SetReadableLevelIndex(3);
    ToMenu();
    UpgradeItemWidget& widget = WidgetOf(MenuUpgrades(), "PowerUpgradeItem");
    EXPECT_EQ(widget.levelText->text, "Level 3");
    EXPECT_EQ(widget.priceText->text, "30 <sprite=0>");
    Wallet().SetExactCurrency(100.f);
    ASSERT_TRUE(widget.Button()->Click());
    EXPECT_EQ(power.ReadableLevelIndex(), 4);
    EXPECT_EQ(widget.levelText->text, "Level 4");
    // Level 4 takes the fourth price: 12340 is shortened to thousands with two decimals. Paying 30
    // out of 100 leaves 70.
    EXPECT_EQ(widget.priceText->text, "12.34k <sprite=0>");
    EXPECT_FLOAT_EQ(Wallet().CurrencyAmount(), 70.f);
    EXPECT_FALSE(widget.Button()->IsInteractable()) << "70 does not pay 12,340";
}

TEST_F(UpgradesPanelTest, TheInnerTintIsAVeryLightShadeOfTheItemColour) {
    Item("PowerUpgradeItem").BackgroundPrimaryColor = engine::Color(1.f, 0.f, 0.f, 0.5f);
    ToMenu();
    const engine::Color tint = WidgetOf(MenuUpgrades(), "PowerUpgradeItem").GetInnerContentImageColor();
    EXPECT_FLOAT_EQ(tint.r, 1.f);
    // The colour is mixed 93 percent of the way to white: green and blue go from 0 to 0.93, red is
    // already 1, and the alpha of 0.5 is kept.
    EXPECT_NEAR(tint.g, 0.93f, 1e-4f);
    EXPECT_NEAR(tint.b, 0.93f, 1e-4f);
    EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

}  // namespace
}  // namespace screenstest
