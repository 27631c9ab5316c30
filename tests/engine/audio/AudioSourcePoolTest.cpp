/*
 * Checks how a pool lends the sources of one device: it makes them as needed up to its capacity
 * and uses them again once free. Acquire holds a source until Release, while PlayOneShot takes one
 * for as long as its sound lasts; both return null when none is left. Rendering on the loopback
 * device is what brings a sound to its end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSourcePool.h"
#include "engine/audio/TestSignals.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using testsupport::MakeTone;

TEST(AudioSourcePool, HandsOutUpToItsCapacity) {
    auto device = AudioDevice::CreateLoopback(44100);
    AudioSourcePool pool(*device, 2);
    AudioSource* a = pool.Acquire();
    AudioSource* b = pool.Acquire();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(pool.Acquire(), nullptr);
    EXPECT_EQ(pool.HeldCount(), 2u);

    // Each setting is moved away from its default, so the checks after Release can tell a reset
    // source from an untouched one.
    a->SetClip(MakeTone(440, 1.0));
    a->SetVolume(0.2f);
    a->SetPitch(3.f);
    a->SetLoop(true);
    a->Play();
    pool.Release(a);
    // The pool still owns the released source, so the pointer stays valid here.
    EXPECT_FALSE(a->IsPlaying());
    AudioSource* again = pool.Acquire();
    EXPECT_EQ(again, a);
    // A released source comes back as new.
    EXPECT_FALSE(again->Clip());
    EXPECT_FLOAT_EQ(again->Volume(), 1.f);
    EXPECT_FLOAT_EQ(again->Pitch(), 1.f);
    EXPECT_FALSE(again->Loop());
    EXPECT_EQ(pool.Size(), 2u);
}

TEST(AudioSourcePool, OneShotsFreeTheirSourceWhenTheyEnd) {
    auto device = AudioDevice::CreateLoopback(44100);
    AudioSourcePool pool(*device, 1);
    const auto clip = MakeTone(440, 0.05);
    AudioSource* shot = pool.PlayOneShot(clip, 0.5f, 2.f);
    ASSERT_TRUE(shot);
    EXPECT_TRUE(shot->IsPlaying());
    EXPECT_EQ(pool.PlayOneShot(clip), nullptr);  // busy: the sound is dropped
    EXPECT_EQ(pool.Acquire(), nullptr);
    // The clip lasts 0.05 s, and at pitch 2 half of that, about 1100 samples. Rendering 4410 goes
    // well past its end, so the source is free again.
    device->Render(4410);
    EXPECT_EQ(pool.PlayOneShot(clip), shot);
    EXPECT_FLOAT_EQ(shot->Pitch(), 1.f);
    pool.StopAll();
    EXPECT_FALSE(shot->IsPlaying());
}

TEST(AudioSourcePool, WorksOnASilentDevice) {
    support::LogLines log;
    AudioDevice device(true);
    AudioSourcePool pool(device, 3);
    EXPECT_TRUE(pool.PlayOneShot(MakeTone(440, 0.1)));
    EXPECT_TRUE(pool.Acquire());
    EXPECT_EQ(pool.Size(), 1u);  // the one-shot "ended" at once, so its source was reused
}

TEST(AudioSourcePool, ReleasingAForeignSourceIsAnError) {
    support::LogLines log;
    auto device = AudioDevice::CreateLoopback(44100);
    AudioSourcePool pool(*device, 2);
    AudioSource stranger(*device);
    pool.Release(&stranger);
    EXPECT_EQ(log.Count(LogLevel::Error, "not from this pool"), 1u);
    // The refused release must not change the count, which has nothing to take away from.
    EXPECT_EQ(pool.HeldCount(), 0u);
}

}  // namespace
}  // namespace engine
