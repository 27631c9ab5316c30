#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScreensTestScene.h"

namespace screenstest {
namespace {

class CurrencyHudWidgetTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        ToMenu();
        counter = ui->currencyHudWidget.Get();
        ASSERT_NE(counter, nullptr);
        subscriptions_.push_back(counter->OnCurrencyAddAnimationFinished.Subscribe([this] { ++finished; }));
    }
    const std::string& Label() const { return counter->currencyAmountText->text; }

    CurrencyHudWidget* counter = nullptr;
    int finished = 0;
};

TEST_F(CurrencyHudWidgetTest, CountsUpAtTheRateThatArrivesInTime) {
    counter->textIncreaseDuration = 0.5f;
    counter->SetCurrencyAmount(100.f);
    counter->AddCurrencyLightMode(50.f);
    Step(15);  // a quarter second at 100 per second
    EXPECT_NEAR(counter->DisplayedAmount(), 125.f, 2.f);
    EXPECT_EQ(finished, 0);
    Step(20);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 150.f) << "stops exactly at the target";
    EXPECT_EQ(Label(), "150");
    EXPECT_EQ(finished, 1);
    Step(10);
    EXPECT_EQ(finished, 1) << "once";
}

TEST_F(CurrencyHudWidgetTest, GainsPopTheIconAndItSettlesBack) {
    counter->SetCurrencyAmount(0.f);
    counter->AddCurrencyLightMode(10.f);
    Step();
    engine::Transform& icon = counter->currencyIconImage->transform();
    EXPECT_GT(icon.LocalScale().x, 1.05f);
    Step(30);
    EXPECT_FLOAT_EQ(icon.LocalScale().x, 1.f);
}

TEST_F(CurrencyHudWidgetTest, SetAmountWinsOverACountInProgress) {
    counter->SetCurrencyAmount(0.f);
    counter->AddCurrencyLightMode(1000.f);
    Step(5);
    counter->SetCurrencyAmount(7.f);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 7.f);
    Step(60);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 7.f) << "the set amount is final";
}

TEST_F(CurrencyHudWidgetTest, LossesCountDown) {
    counter->SetCurrencyAmount(100.f);
    counter->AddCurrencyLightMode(-40.f);
    Step(60);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 60.f);
}

TEST_F(CurrencyHudWidgetTest, LargeAmountsUseTheShortForm) {
    const struct {
        float amount;
        const char* text;
    } cases[] = {{999.f, "999"}, {12340.f, "12.34k"}, {2500000.f, "2.5M"}, {41.9f, "41"}};
    for (const auto& c : cases) {
        counter->SetCurrencyAmount(c.amount);
        EXPECT_EQ(Label(), c.text) << c.amount;
    }
}

TEST_F(CurrencyHudWidgetTest, BrokenAmountsAreRefusedAndTheCounterKeepsItsValue) {
    counter->SetCurrencyAmount(30.f);
    for (const float bad :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        counter->SetCurrencyAmount(bad);
        counter->AddCurrencyLightMode(bad);
        counter->AddCurrencyWithAnimation(bad, engine::Vec2(10.f), 1.f, 0);
    }
    Step(40);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 30.f);
    EXPECT_EQ(Label(), "30");
    EXPECT_EQ(Problems("not a number"), 6u);
}

}  // namespace
}  // namespace screenstest
