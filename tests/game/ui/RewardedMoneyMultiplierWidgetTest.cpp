/*
 * Checks the multiplier bar: which value an angle stands for, how the pointer swings over time,
 * what the labels show, and how unusable settings are replaced. The fixture builds the bar by hand
 * and subscribes to value changes, but leaves Initialize to each test, so that a test can first
 * set its own table or duration. Time moves only through Step, and the changes vector records the
 * reported values in order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardedMoneyMultiplierWidget.h"
#include "support/GameWorld.h"
#include "support/LogLines.h"

namespace {

// A bar with its pointer and five labels, nothing else.
class MultiplierWidgetTest : public ::testing::Test, public support::GameWorld {
protected:
    void SetUp() override {
        engine::GameObject* bar = scene.CreateGameObject("Bar");
        bar->AddComponent<engine::RectTransform>();
        widget = bar->AddComponent<RewardedMoneyMultiplierWidget>();
        engine::GameObject* pointer = scene.CreateGameObject("Pointer", &bar->transform());
        widget->pointerRotateTransform = pointer->AddComponent<engine::RectTransform>();
        // Five labels serve a table of three multipliers: the centre one stands alone and the
        // other two appear on both sides.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* label = scene.CreateGameObject("Label", &bar->transform());
            label->AddComponent<engine::RectTransform>();
            widget->multiplierTexts.emplace_back(label->AddComponent<engine::Text>());
        }
        // Subscribed before any test calls Initialize, because Initialize itself already reports
        // the first value.
        subscription =
            widget->OnCurrentMultiplierValueChanged.Subscribe([this](float v) { changes.push_back(v); });
    }
    float PointerAngle() const {
        float z = engine::math::EulerAngles(widget->pointerRotateTransform->transform().LocalRotation()).z;
        // Brings the angle into a signed range around zero, so the left end reads as -27 and not
        // as 333.
        return z > 180.f ? z - 360.f : z;
    }
    std::vector<std::string> Labels() const {
        std::vector<std::string> texts;
        for (const auto& label : widget->multiplierTexts) texts.push_back(label->text);
        return texts;
    }

    support::LogLines log;
    RewardedMoneyMultiplierWidget* widget = nullptr;
    std::vector<float> changes;
    // Declared after changes, so it is destroyed first and the callback cannot outlive the vector
    // it writes to.
    engine::Subscription subscription;
};

TEST_F(MultiplierWidgetTest, ZonesGoFromTheCentreOutwards) {
    widget->Initialize();
    // Only the distance from the centre counts, not the side. The limits belong to the inner zone:
    // 8 still gives 3 and 17 still gives 2. An angle beyond the swing, such as 40, keeps the
    // outermost value.
    const std::vector<std::pair<float, float>> cases = {{0.f, 3.f},    {8.f, 3.f},    {-8.f, 3.f},
                                                        {8.5f, 2.f},   {-12.f, 2.f},  {17.f, 2.f},
                                                        {17.5f, 1.5f}, {-27.f, 1.5f}, {40.f, 1.5f}};
    for (const auto& [angle, multiplier] : cases)
        EXPECT_FLOAT_EQ(widget->MultiplierAtAngle(angle), multiplier) << angle << " degrees";
}

TEST_F(MultiplierWidgetTest, ThePointerSwingsOnceThereAndBackPerDurationAndReportsEachNewZone) {
    // The duration covers the way there and back: 2 seconds are 120 frames, so each Step(60) below
    // is one crossing from end to end.
    widget->pointerRotateDuration = 2.f;
    widget->Initialize();
    EXPECT_NEAR(PointerAngle(), 27.f, 0.01f) << "starts at the right end";
    EXPECT_EQ(changes, std::vector<float>{1.5f});
    widget->SetPauseState(false);
    Step(60);
    EXPECT_NEAR(PointerAngle(), -27.f, 0.5f) << "half the duration: the left end";
    Step(60);
    EXPECT_NEAR(PointerAngle(), 27.f, 0.5f) << "and back";
    // The first 1.5 comes from Initialize. Each crossing then adds 2, 3, 2, 1.5, and the end zone
    // is not reported again when the pointer turns round in it, which makes nine entries.
    EXPECT_EQ(changes, (std::vector<float>{1.5f, 2.f, 3.f, 2.f, 1.5f, 2.f, 3.f, 2.f, 1.5f}));

    widget->SetPauseState(true);
    const float held = PointerAngle();
    // Half a second is a quarter of the whole swing, so a pointer that ignored the pause would be
    // far from the held angle.
    Step(30);
    EXPECT_FLOAT_EQ(PointerAngle(), held) << "paused";
}

TEST_F(MultiplierWidgetTest, TheBarLabelsShowTheMultipliersWithTheCentreBare) {
    // The table runs from the centre outwards, so the labels from left to right use entries 2, 1,
    // 0, 1, 2.
    widget->multiplierValues = {5.f, 2.5f, 1.2f};
    widget->Initialize();
    EXPECT_EQ(Labels(), (std::vector<std::string>{"x1.2", "x2.5", "5", "x2.5", "x1.2"}));
}

struct BadTableCase {
    const char* name;
    std::vector<float> multipliers;
    float duration;
    std::vector<float> expectedMultipliers;
    float expectedDuration;
};
// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failure would show the struct as raw bytes.
void PrintTo(const BadTableCase& c, std::ostream* os) {
    *os << c.name;
}

class BadTables : public MultiplierWidgetTest, public ::testing::WithParamInterface<BadTableCase> {};

// The table and the duration are repaired separately: a bad table is replaced whole while the
// duration stays, and a bad duration is raised to the minimum while the table stays.
TEST_P(BadTables, FallBackWithAWarning) {
    const BadTableCase& c = GetParam();
    widget->multiplierValues = c.multipliers;
    widget->pointerRotateDuration = c.duration;
    widget->Initialize();
    // NaN is not equal even to itself, so this comparison also proves that none is left in the
    // table.
    EXPECT_EQ(widget->multiplierValues, c.expectedMultipliers);
    EXPECT_FLOAT_EQ(widget->pointerRotateDuration, c.expectedDuration);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << log.Text(engine::LogLevel::Warning);
    widget->SetPauseState(false);
    Step(10);  // a swing of any length plays without hanging the frame
    // Label 2 is the centre one. It must show the first multiplier as it stands after the repair,
    // not as the case supplied it.
    EXPECT_EQ(Labels()[2], engine::ToString(static_cast<double>(widget->multiplierValues[0]), 0));
}

// Usable entries do not save a bad table: in TwoMultipliers the 4 is dropped and the centre
// becomes 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadTables,
    ::testing::Values(BadTableCase{"TwoMultipliers", {4.f, 2.f}, 3.f, {3.f, 2.f, 1.5f}, 3.f},
                      BadTableCase{"NoMultipliers", {}, 3.f, {3.f, 2.f, 1.5f}, 3.f},
                      BadTableCase{"NotANumber", {3.f, NAN, 1.5f}, 3.f, {3.f, 2.f, 1.5f}, 3.f},
                      BadTableCase{"ZeroDuration",
                                   {4.f, 2.f, 1.f},
                                   0.f,
                                   {4.f, 2.f, 1.f},
                                   RewardedMoneyMultiplierWidget::MinPointerRotateDuration},
                      BadTableCase{"NegativeDuration",
                                   {4.f, 2.f, 1.f},
                                   -1.f,
                                   {4.f, 2.f, 1.f},
                                   RewardedMoneyMultiplierWidget::MinPointerRotateDuration}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
