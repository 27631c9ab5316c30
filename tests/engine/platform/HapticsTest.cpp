/*
 * Checks that playing a haptic preset reports success, raises an event and writes a debug line,
 * and that a disabled player, the None preset or an unknown value plays nothing. The fixture
 * collects the events in order, so tests compare what was played with what was asked for. The last
 * test needs no player object: it checks the static tables of names and vibration patterns.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;

// None is left out because it plays nothing and has no pattern. A new preset has to be added here
// to be covered by the loops below.
constexpr HapticPreset AllPresets[] = {
    HapticPreset::Selection,   HapticPreset::Success,     HapticPreset::Warning,
    HapticPreset::Failure,     HapticPreset::LightImpact, HapticPreset::MediumImpact,
    HapticPreset::HeavyImpact, HapticPreset::RigidImpact, HapticPreset::SoftImpact};

class HapticsPlay : public ::testing::Test {
protected:
    void SetUp() override {
        subscriptions_.push_back(haptics.OnPlayed.Subscribe([this](HapticPreset p) { played.push_back(p); }));
    }
    LogLines log;
    Haptics haptics;
    std::vector<HapticPreset> played;
    std::vector<engine::Subscription> subscriptions_;
};

TEST_F(HapticsPlay, EveryPresetPlaysAndIsLogged) {
    EXPECT_TRUE(haptics.IsEnabled());
    for (HapticPreset preset : AllPresets) {
        // Clearing per preset makes the count of one below belong to this call alone.
        log.Clear();
        EXPECT_TRUE(haptics.Play(preset)) << Haptics::Name(preset);
        EXPECT_EQ(log.Count(LogLevel::Debug, Haptics::Name(preset)), 1u);
    }
    EXPECT_EQ(played, std::vector<HapticPreset>(std::begin(AllPresets), std::end(AllPresets)));
}

// While switched off, Play returns false and leaves neither an event nor a log line at any level.
TEST_F(HapticsPlay, SwitchedOffPlaysNothing) {
    haptics.SetEnabled(false);
    for (HapticPreset preset : AllPresets) EXPECT_FALSE(haptics.Play(preset));
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(log.Lines().empty());
    haptics.SetEnabled(true);
    EXPECT_TRUE(haptics.Play(HapticPreset::Success));
    EXPECT_EQ(played.size(), 1u);
}

// None is a valid request for nothing and stays quiet, while a value outside the known presets is
// warned about with its number.
TEST_F(HapticsPlay, NoneAndUnknownPlayNothing) {
    EXPECT_FALSE(haptics.Play(HapticPreset::None));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(haptics.Play(static_cast<HapticPreset>(42)));
    EXPECT_EQ(log.Count(LogLevel::Warning, "42"), 1u);
    EXPECT_TRUE(played.empty());
}

TEST_F(HapticsPlay, WorksWithOrWithoutADevice) {
    // The outcome of opening is not checked, since the machine may have no device; Play has to
    // return true either way.
    haptics.OpenDevice();
    EXPECT_TRUE(haptics.Play(HapticPreset::HeavyImpact));
    haptics.CloseDevice();
    // The second close checks that closing with nothing open does no harm.
    haptics.CloseDevice();
    EXPECT_FALSE(haptics.HasDevice());
    EXPECT_TRUE(haptics.Play(HapticPreset::LightImpact));
}

TEST(Haptics, PresetNamesAndPatterns) {
    for (HapticPreset preset : AllPresets) {
        // Starting from None means a FromName call that succeeds without writing its result fails
        // the comparison.
        HapticPreset back = HapticPreset::None;
        EXPECT_TRUE(Haptics::FromName(Haptics::Name(preset), back)) << Haptics::Name(preset);
        EXPECT_EQ(back, preset);
        const Haptics::Pattern* p = Haptics::PatternOf(preset);
        ASSERT_TRUE(p);
        EXPECT_GT(p->durationMs, 0u);
        EXPECT_LE(p->durationMs, 500u);
        // One of the two strengths may be zero, but the larger must lie above 0 and at most 1; the
        // duration must be 1 to 500 ms.
        EXPECT_GT(std::max(p->lowFrequency, p->highFrequency), 0.f);
        EXPECT_LE(std::max(p->lowFrequency, p->highFrequency), 1.f);
    }
    // The variable starts as Success so that reading "None" has to overwrite it. Names are
    // case-sensitive, so "success" is not found.
    HapticPreset preset = HapticPreset::Success;
    EXPECT_TRUE(Haptics::FromName("None", preset));
    EXPECT_EQ(preset, HapticPreset::None);
    EXPECT_FALSE(Haptics::FromName("success", preset));
    EXPECT_FALSE(Haptics::PatternOf(HapticPreset::None));
}

}  // namespace
}  // namespace engine
