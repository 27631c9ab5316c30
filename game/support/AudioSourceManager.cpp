/*
 * Plays one sound at a time on an owned audio source. PlaySound() schedules the release of a
 * one-shot sound, while a looping one holds its source until Release() is called.
 */
#include "game/support/AudioSourceManager.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformServices.h"

AudioSourceManager::AudioSourceManager()
    : audioSource_(std::make_unique<engine::AudioSource>(engine::PlatformServices::Audio())) {}

// Defined here because the unique_ptr needs the complete AudioSource type, which the header only
// declares.
AudioSourceManager::~AudioSourceManager() = default;

void AudioSourceManager::ResetSource() {
    // A timer left over from a stopped sound could otherwise release the source while a later
    // sound is playing on it.
    if (releaseTimer_) scene().System<engine::TimerScheduler>().Cancel(releaseTimer_);
    releaseTimer_ = {};
    currentSoundID_ = SoundID::None;
    audioSource_->SetPitch(1.f);
    audioSource_->SetVolume(1.f);
    audioSource_->SetClip(nullptr);
    audioSource_->SetLoop(false);
}

void AudioSourceManager::PlaySound(SoundID soundID, std::shared_ptr<const engine::AudioClip> clip,
                                   float volume, float pitch, bool isLoop) {
    currentSoundID_ = soundID;
    // The negated comparison also catches NaN, which a plain "pitch <= 0" test would let through.
    if (!(pitch > 0.f) || !std::isfinite(pitch)) {
        engine::LogError("Sound ", ToText(soundID), ": pitch ", pitch,
                         " is not a positive number; playing at 1");
        pitch = 1.f;
    }
    audioSource_->SetPitch(pitch);
    audioSource_->SetVolume(volume);
    // Read before the clip is moved away; a missing clip counts as length 0, so its release is due
    // at once.
    const float length = clip ? clip->LengthSeconds() : 0.f;
    audioSource_->SetClip(std::move(clip));
    audioSource_->SetLoop(isLoop);
    audioSource_->Play();
    if (!isLoop) {
        // Owned by this source: dropped unrun if the source goes first.
        releaseTimer_ = scene().System<engine::TimerScheduler>().Schedule(
            length,
            [this] {
                // The timer has already fired, so its handle is emptied and ResetSource() finds
                // nothing to cancel.
                releaseTimer_ = {};
                Release();
            },
            this);
    }
}

void AudioSourceManager::Release() {
    ResetSource();
    if (assignedPool_) assignedPool_->Release(engine::Handle<AudioSourceManager>(this));
}
