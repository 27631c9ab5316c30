/*
 * Checks the money counter of the HUD: how a gain is split into flying coins, when the coins land,
 * and how the number shown follows. Gains come in either as a coin blast or in light mode, which
 * counts without coins, while setting the amount overrides whatever is in progress. The amount
 * displayed trails the target amount, so the tests step the scene before reading it after a gain.
 * The fixture counts two events, a coin landing and a count-up finishing, to catch work that ends
 * too early or more than once.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScreensTestScene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace screenstest {
namespace {

class CurrencyHudWidgetTest : public ScreensTestScene {
protected:
    void SetUp() override {
        ScreensTestScene::SetUp();
        ToMenu();
        counter = ui->currencyHudWidget.Get();
        ASSERT_NE(counter, nullptr);
        // Both counters start after the menu is reached, and setting an amount does not raise the
        // finished event, so the tests begin from zero.
        subscriptions_.push_back(counter->OnCurrencyAddAnimationFinished.Subscribe([this] { ++finished; }));
        subscriptions_.push_back(
            counter->OnCurrencyParticleMovementFinished.Subscribe([this] { ++arrived_; }));
        counter->SetCurrencyAmount(0.f);
    }
    const std::string& Label() const { return counter->currencyAmountText->text; }
    // What the coins in flight carry, in pool order.
    std::vector<int> Shares() const {
        // Coins that have landed are inactive and left out, so the list has to be read before the
        // scene is stepped.
        std::vector<int> shares;
        for (const auto& particle : counter->ParticlePool())
            if (particle->IsActive()) shares.push_back(particle->CarriedCurrency());
        return shares;
    }
    int Arrived() const { return arrived_; }
    // The middle of the screen, where finish bonuses burst from.
    engine::Vec2 Centre() const { return engine::Vec2(270.f, 480.f); }

    CurrencyHudWidget* counter = nullptr;
    int finished = 0;

private:
    int arrived_ = 0;
};

// One blast and the shares its coins should carry; an empty list means that no coin starts. An
// exact count above 0 fixes the number of coins. Otherwise a maximum of 0 sends the whole group,
// and a positive maximum sends a part of it in proportion to the amount.
struct BlastCase {
    const char* name;
    float amount;
    int maxParticleCurrencyAmount;
    int exactParticleCount;
    std::vector<int> shares;
    friend void PrintTo(const BlastCase& c, std::ostream* os) { *os << c.name; }
};

class CurrencyBlastTest : public CurrencyHudWidgetTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(CurrencyBlastTest, CoinsCarryTheStepsOfTheCumulativeShareAndAllArrive) {
    const BlastCase& c = GetParam();
    counter->groupParticleCount = 20;
    counter->maxParticleCurrencyAmount = c.maxParticleCurrencyAmount;
    counter->AddCurrencyWithAnimation(c.amount, Centre(), 1.f, c.exactParticleCount);
    EXPECT_EQ(Shares(), c.shares);
    ASSERT_TRUE(StepUntil(
        [&] { return counter->CalculateInactiveParticleCount() == int(counter->ParticlePool().size()); },
        600))
        << "coins never arrived";
    EXPECT_EQ(Arrived(), int(c.shares.size())) << "coins carrying nothing arrive too";
    // The last coins have landed, but the number still needs time to count up to its target.
    Step(40);
    int total = 0;
    for (const int share : c.shares) total += share;
    // The sum of the shares is compared, not the amount, because fractions are rounded up: a gain
    // of 2.5 shows as 3.
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), float(total));
}

// A coin's share is the step in the cumulative amount rounded up. For 10 over 3 coins the running
// totals 3.33, 6.67 and 10 become 4, 7 and 10, so the coins carry 4, 3 and 3. With a maximum of
// 100, a gain of 30 sends 30/100 of the 20 coins, which is 6 with 5 each; 500 is capped at the
// full 20 with 25 each.
INSTANTIATE_TEST_SUITE_P(
    Blasts, CurrencyBlastTest,
    ::testing::Values(BlastCase{"SevenOverTwentyCoins", 7.f, 0, 0, {1, 0, 1, 0, 0, 1, 0, 0, 1, 0,
                                                                    0, 1, 0, 0, 1, 0, 0, 1, 0, 0}},
                      BlastCase{"PartOfTheGroup", 30.f, 100, 0, {5, 5, 5, 5, 5, 5}},
                      BlastCase{"WholeGroupPastTheMaximum", 500.f, 100, 0, std::vector<int>(20, 25)},
                      BlastCase{"ExactCount", 10.f, 100, 3, {4, 3, 3}},
                      BlastCase{"FractionRoundsUp", 2.5f, 0, 2, {2, 1}},
                      BlastCase{"NothingWithAMaximum", 0.f, 100, 0, {}},
                      BlastCase{"LossWithAMaximum", -20.f, 100, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurrencyHudWidgetTest, APoolThatRunsShortGrowsByTheMissingCoinsOnly) {
    counter->groupParticleCount = 20;
    counter->maxParticleCurrencyAmount = 0;
    ASSERT_EQ(counter->ParticlePool().size(), 20u);
    counter->AddCurrencyWithAnimation(20.f, Centre(), 1.f, 0);
    // The first blast has taken the 20 pooled coins and no step has run, so these 5 find none idle
    // and the pool grows to 25.
    counter->AddCurrencyWithAnimation(5.f, Centre(), 1.f, 5);
    EXPECT_EQ(counter->ParticlePool().size(), 25u);
    ASSERT_TRUE(StepUntil([&] { return counter->CalculateInactiveParticleCount() == 25; }, 600));
    counter->AddCurrencyWithAnimation(20.f, Centre(), 1.f, 0);
    EXPECT_EQ(counter->ParticlePool().size(), 25u) << "landed coins are used again";
}

TEST_F(CurrencyHudWidgetTest, CoinsFlyFromThePointOfGainToTheCounter) {
    counter->AddCurrencyWithAnimation(20.f, Centre(), 1.f, 4);
    auto* container = counter->particleContainer->GetComponent<engine::RectTransform>();
    engine::Vec2 centre;
    // The gain is given in screen pixels but coins are placed in the container's local space, so
    // the point is converted before comparing.
    ASSERT_TRUE(engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*container, Centre(),
                                                                                 nullptr, centre));
    for (const auto& particle : counter->ParticlePool())
        if (particle->IsActive()) {
            const auto* coin = particle->Image()->GetComponent<engine::RectTransform>();
            EXPECT_NEAR(glm::distance(coin->anchoredPosition(), centre), 0.f, 1e-3f)
                << "they start at the gain";
        }
    Step(10);
    EXPECT_EQ(Arrived(), 0) << "still bursting";
    ASSERT_TRUE(StepUntil([&] { return Arrived() == 4; }, 300));
    // The target is complete once the last coin lands, even if the number shown is still counting.
    EXPECT_FLOAT_EQ(counter->TargetAmount(), 20.f);
}

TEST_F(CurrencyHudWidgetTest, AReusedCoinDoesNotLandAtItsStart) {
    // Both sides of the counter: a coin's direction from its last flight must not end the next.
    const engine::Vec2 screen(540.f, 960.f);
    counter->AddCurrencyWithAnimation(4.f, engine::Vec2(20.f, 20.f), 1.f, 4);
    ASSERT_TRUE(StepUntil([&] { return Arrived() == 4; }, 600));
    counter->AddCurrencyWithAnimation(4.f, screen - engine::Vec2(2.f, 2.f), 1.f, 4);
    Step(10);
    // Arrivals are counted on from the first blast, so 4 means that no coin of the second has
    // landed.
    EXPECT_EQ(Arrived(), 4) << "the second blast is still bursting";
}

TEST_F(CurrencyHudWidgetTest, SettingTheAmountDropsCoinsInFlightAndDisablingPaysThemOut) {
    counter->SetCurrencyAmount(100.f);
    counter->AddCurrencyWithAnimation(40.f, Centre(), 1.f, 4);
    Step(5);
    counter->SetCurrencyAmount(100.f);
    Step(200);
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 100.f) << "the set amount is final";
    EXPECT_EQ(Arrived(), 0);

    counter->AddCurrencyWithAnimation(40.f, Centre(), 1.f, 4);
    Step(5);
    counter->SetEnabled(false);
    // One step is far too short for the flight, so the 40 must have been paid out by the disabling
    // itself.
    Step();
    EXPECT_FLOAT_EQ(counter->DisplayedAmount(), 140.f) << "nothing in flight is lost";
    EXPECT_EQ(counter->CalculateInactiveParticleCount(), int(counter->ParticlePool().size()));
}

TEST_F(CurrencyHudWidgetTest, CountsUpAtTheRateThatArrivesInTime) {
    counter->textIncreaseDuration = 0.5f;
    counter->SetCurrencyAmount(100.f);
    // 50 within 0.5 s is 100 per second, so 15 steps add about 25. The tolerance of 2 covers one
    // step's worth, about 1.7.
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
        // Fractions are cut off, not rounded: 41.9 shows as 41. The label is read without a step,
        // so setting an amount has to refresh the text at once.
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
    // Two bad values through three entry points make six reports; infinity is reported with the
    // same words as NaN.
    EXPECT_EQ(Problems("not a number"), 6u);
}

}  // namespace
}  // namespace screenstest
