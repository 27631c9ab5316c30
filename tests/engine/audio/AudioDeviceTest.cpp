/*
 * Checks how an AudioDevice behaves when silent, when opened by default, and as a loopback that
 * mixes into a buffer the test can measure. A source is tied to a device, gets a clip and is
 * played; on a loopback device, playback then advances by the samples Render is asked for, and
 * their peak tells what was heard. LogLines collects the log while it lives, so tests can count
 * warnings and errors as well as sound.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/TestSignals.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using support::LogLines;
using testsupport::MakeTone;

TEST(AudioDevice, AskedForSilenceIsSilentWithoutAWarning) {
    LogLines log;
    AudioDevice device(true);
    EXPECT_TRUE(device.IsSilent());
    EXPECT_EQ(device.GetMode(), AudioDevice::Mode::Silent);
    // The shortened word matches both "silent" and "silence".
    EXPECT_EQ(log.Count(LogLevel::Warning, "silen"), 0u);
    EXPECT_EQ(log.Count(LogLevel::Info, "silent"), 1u);

    // Everything still answers and nothing plays; no further lines are logged.
    log.Clear();
    AudioSource source(device);
    source.SetClip(MakeTone(440, 0.2));
    source.SetVolume(0.5f);
    source.SetPitch(2.f);
    source.SetLoop(true);
    source.Play();
    // Play on a silent device starts nothing, yet the settings made above must still read back,
    // since game code may query them.
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source.Pitch(), 2.f);
    EXPECT_TRUE(source.Loop());
    EXPECT_NEAR(source.ClipLength(), 0.2f, 1e-4f);
    source.Stop();
    device.SetMasterVolume(0.3f);
    // Setting the clip must not have uploaded it, as nothing could play it.
    EXPECT_EQ(device.BufferCount(), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

// CTest runs with OpenAL's null driver, which may or may not give a device; either way the
// default constructor must come up usable.
TEST(AudioDevice, DefaultDeviceOpensOrFallsBack) {
    LogLines log;
    AudioDevice device;
    EXPECT_NE(device.GetMode(), AudioDevice::Mode::Loopback);
    // Falling back to silence costs exactly one warning, and a device that opened logs none, so
    // the test holds on machines with and without sound.
    EXPECT_EQ(log.Count(LogLevel::Warning), device.IsSilent() ? 1u : 0u);
    AudioSource source(device);
    source.SetClip(MakeTone(440, 0.05));
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST(AudioDevice, LoopbackRendersSilenceWithNothingPlaying) {
    auto device = AudioDevice::CreateLoopback(44100);
    ASSERT_EQ(device->GetMode(), AudioDevice::Mode::Loopback);
    EXPECT_EQ(device->SampleRate(), 44100);
    const std::vector<float> out = device->Render(1000);
    ASSERT_EQ(out.size(), 1000u);
    EXPECT_EQ(testsupport::Peak(out), 0.f);
}

TEST(AudioDevice, MasterVolumeScalesTheMix) {
    auto device = AudioDevice::CreateLoopback(44100);
    ASSERT_FALSE(device->IsSilent());
    AudioSource source(*device);
    // The amplitude of 0.8 is the reference: at full volume the peak is about 0.8, at a quarter
    // 0.8 * 0.25 = 0.2.
    source.SetClip(MakeTone(440, 0.5, 0.8f));
    source.SetLoop(true);
    source.Play();
    // The mixer takes up a new listener gain at its next update, a few milliseconds later.
    const auto peakAfterChange = [&] {
        // One sample is rendered and dropped so the update falls outside the measured block. The
        // 4410 samples after it are 0.1 s, or 44 periods of the tone, enough to meet its peak.
        device->Render(1);
        return testsupport::Peak(device->Render(4410));
    };
    const float full = peakAfterChange();
    device->SetMasterVolume(0.25f);
    const float quarter = peakAfterChange();
    device->SetMasterVolume(0.f);
    const float none = peakAfterChange();
    EXPECT_NEAR(full, 0.8f, 0.05f);
    EXPECT_NEAR(quarter, 0.2f, 0.03f);
    EXPECT_LT(none, 1e-4f);
}

TEST(AudioDevice, BadArgumentsAreRefused) {
    LogLines log;
    auto device = AudioDevice::CreateLoopback(44100);
    // NaN compares false with everything, so a plain range check can let it through. The volume
    // must stay at 1, and 3 must not raise it above 1.
    device->SetMasterVolume(NAN);
    EXPECT_FLOAT_EQ(device->MasterVolume(), 1.f);
    device->SetMasterVolume(3.f);
    EXPECT_FLOAT_EQ(device->MasterVolume(), 1.f);

    AudioDevice silent(true);
    // Drops what creating the devices logged, so the count below is of Render's lines.
    log.Clear();
    EXPECT_EQ(silent.Render(16).size(), 16u);  // zeros, with an error: only loopback devices render
    EXPECT_EQ(log.Count(LogLevel::Error, "loopback"), 1u);

    // A rate of 0 still gives a device and not null; callers learn of the failure from IsSilent.
    auto badRate = AudioDevice::CreateLoopback(0);
    EXPECT_TRUE(badRate->IsSilent());
}

TEST(AudioDevice, ClipIsUploadedOnce) {
    auto device = AudioDevice::CreateLoopback(44100);
    const auto clip = MakeTone(440, 0.1);
    AudioSource a(*device);
    AudioSource b(*device);
    a.SetClip(clip);
    b.SetClip(clip);
    a.SetClip(clip);
    // Three calls with one clip on two sources make one buffer: the device shares it by clip, not
    // by source.
    EXPECT_EQ(device->BufferCount(), 1u);
    b.SetClip(MakeTone(440, 0.1));  // equal samples, but another clip
    EXPECT_EQ(device->BufferCount(), 2u);
}

// Two devices at once: each source talks to its own device even when the other was used last.
TEST(AudioDevice, TwoLoopbackDevicesMixIndependently) {
    auto a = AudioDevice::CreateLoopback(44100);
    auto b = AudioDevice::CreateLoopback(44100);
    AudioSource onA(*a);
    AudioSource onB(*b);
    onA.SetClip(MakeTone(440, 0.2));
    onB.SetClip(MakeTone(440, 0.2));
    onA.Play();
    EXPECT_GT(testsupport::Peak(a->Render(2000)), 0.3f);
    // Exactly zero: nothing of the first device's tone may reach the second, whose source has a
    // clip but was never played.
    EXPECT_EQ(testsupport::Peak(b->Render(2000)), 0.f);
    EXPECT_TRUE(onA.IsPlaying());
    EXPECT_FALSE(onB.IsPlaying());
}

TEST(AudioDevice, SourceOutlivingItsDeviceGoesQuiet) {
    LogLines log;
    auto device = AudioDevice::CreateLoopback(44100);
    auto source = std::make_unique<AudioSource>(*device);
    source->SetClip(MakeTone(440, 0.2));
    source->Play();
    // The reverse of the normal order, in which sources go first. The device reports the source
    // left behind, and later calls on that source must do nothing.
    device.reset();
    EXPECT_EQ(log.Count(LogLevel::Error, "outlived"), 1u);
    source->Play();
    source->SetVolume(0.5f);
    EXPECT_FALSE(source->IsPlaying());
    // Destroying the source after its device is part of the test.
    source.reset();
}

}  // namespace
}  // namespace engine
