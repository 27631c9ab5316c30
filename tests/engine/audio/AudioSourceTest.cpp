/*
 * Measures what an AudioSource really sounds like by rendering a loopback device and looking at
 * the samples. A test sets a clip and settings, calls Play, renders a stretch of time, then checks
 * the peak, the length or the frequency. Time passes only through Render, so the results don't
 * depend on the speed of the machine.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TestSignals.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;
using testsupport::EstimateFrequency;
using testsupport::MakeTone;

// Samples per second, used to turn times into sample counts: Rate / 20 is 2205 samples, or 0.05 s.
constexpr int Rate = 44100;

class LoopbackSource : public ::testing::Test {
protected:
    void SetUp() override {
        device = AudioDevice::CreateLoopback(Rate);
        // A device that fell back to silence would play nothing, so setup stops here instead of
        // failing in each check.
        ASSERT_EQ(device->GetMode(), AudioDevice::Mode::Loopback);
        source = std::make_unique<AudioSource>(*device);
    }
    // The source has to go before its device, which reports sources that outlive it.
    void TearDown() override { source.reset(); }
    std::unique_ptr<AudioDevice> device;
    std::unique_ptr<AudioSource> source;
};

class PitchedPlayback : public LoopbackSource, public ::testing::WithParamInterface<float> {};

// A 0.5 s tone of 440 Hz played at pitch p sounds at 440·p Hz for 0.5/p s.
TEST_P(PitchedPlayback, ChangesFrequencyAndLength) {
    const float pitch = GetParam();
    source->SetClip(MakeTone(440, 0.5));
    source->SetPitch(pitch);
    source->Play();
    // Two seconds cover the slowest case: at pitch 0.5 the tone lasts 0.5 / 0.5 = 1 s.
    const std::vector<float> out = device->Render(Rate * 2);
    const size_t end = testsupport::AudibleEnd(out);
    EXPECT_NEAR(static_cast<double>(end) / Rate, 0.5 / pitch, 0.01);
    // The silence after the tone is cut off first, as it would spoil the frequency estimate. The
    // 2% margin is 17.6 Hz at pitch 2, where 880 Hz is expected.
    EXPECT_NEAR(EstimateFrequency(std::span<const float>(out).subspan(0, end), Rate), 440.0 * pitch,
                440.0 * pitch * 0.02);
    EXPECT_FALSE(source->IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, PitchedPlayback, ::testing::Values(0.5f, 1.f, 1.5f, 2.f));

TEST_F(LoopbackSource, VolumeScalesTheOutput) {
    source->SetClip(MakeTone(440, 1.0, 0.8f));
    for (float volume : {1.f, 0.5f, 0.1f}) {
        source->SetVolume(volume);
        // Each round starts the tone anew at the new volume; the expected peaks are 0.8, 0.4 and
        // 0.08.
        source->Play();
        EXPECT_NEAR(testsupport::Peak(device->Render(4410)), 0.8f * volume, 0.04f) << volume;
    }
}

TEST_F(LoopbackSource, PlaysUntilTheClipEndsUnlessLooping) {
    source->SetClip(MakeTone(440, 0.1));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // Renders 0.05 s of a 0.1 s clip, so it is still playing; the next 0.1 s goes past its end.
    device->Render(Rate / 20);
    EXPECT_TRUE(source->IsPlaying());
    device->Render(Rate / 10);
    EXPECT_FALSE(source->IsPlaying());

    source->SetLoop(true);
    source->Play();
    const std::vector<float> looped = device->Render(Rate);
    EXPECT_TRUE(source->IsPlaying());
    // One second holds ten rounds of the clip, so the sound must reach the end of the buffer. The
    // last 1% is left free because a tone passes through zero.
    EXPECT_GT(testsupport::AudibleEnd(looped), static_cast<size_t>(Rate * 0.99));
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(testsupport::Peak(device->Render(1000)), 0.f);
}

TEST_F(LoopbackSource, PlayRestartsFromTheBeginning) {
    source->SetClip(MakeTone(440, 0.2));
    source->Play();
    device->Render(Rate / 10);
    // Called halfway through the clip. A restart gives the full 0.2 s of sound, where carrying on
    // would give 0.1 s.
    source->Play();
    const size_t end = testsupport::AudibleEnd(device->Render(Rate));
    EXPECT_NEAR(static_cast<double>(end) / Rate, 0.2, 0.01);
}

TEST_F(LoopbackSource, ChangingTheClipStopsPlayback) {
    source->SetClip(MakeTone(440, 1.0));
    source->Play();
    source->SetClip(MakeTone(880, 1.0));
    EXPECT_FALSE(source->IsPlaying());
    // Without a clip, Play does nothing and the length is 0.
    source->SetClip(nullptr);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->ClipLength(), 0.f);
}

TEST_F(LoopbackSource, InvalidSettingsAreRefusedAndTheOldOnesKept) {
    LogLines log;
    source->SetPitch(1.5f);
    for (float bad : {0.f, -1.f, NAN, INFINITY}) source->SetPitch(bad);
    EXPECT_FLOAT_EQ(source->Pitch(), 1.5f);
    source->SetVolume(0.4f);
    source->SetVolume(NAN);
    EXPECT_FLOAT_EQ(source->Volume(), 0.4f);
    // Four refused pitches and one refused volume, with one error each.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    // A finite volume outside 0 to 1 is brought to the nearest limit, unlike a bad pitch, which
    // leaves the old value.
    source->SetVolume(7.f);
    EXPECT_FLOAT_EQ(source->Volume(), 1.f);
    source->SetVolume(-2.f);
    EXPECT_FLOAT_EQ(source->Volume(), 0.f);
}

}  // namespace
}  // namespace engine
