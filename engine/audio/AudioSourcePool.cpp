/*
 * Shares a limited set of audio sources between callers that hold one and one-shot sounds that
 * just play. Acquire and PlayOneShot both take a slot from FindFree. Acquire marks it held until
 * Release, whereas PlayOneShot leaves it unmarked, so the slot is free again once playback ends.
 * The pointer a one-shot returns may therefore come to serve another sound.
 */
#include "engine/audio/AudioSourcePool.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

namespace engine {

AudioSourcePool::AudioSourcePool(AudioDevice& device, size_t capacity)
    : device_(device), capacity_(capacity) {
    slots_.reserve(capacity_);
}

// Defined here because destroying the slots' unique_ptrs needs the complete AudioSource, which the
// header only forward-declares.
AudioSourcePool::~AudioSourcePool() = default;

// Reuses an idle slot before making a new source, so the pool grows only when every existing one
// is held or playing.
AudioSourcePool::Slot* AudioSourcePool::FindFree() {
    for (Slot& slot : slots_)
        if (!slot.held && !slot.source->IsPlaying()) return &slot;
    if (slots_.size() >= capacity_) return nullptr;
    slots_.push_back({std::make_unique<AudioSource>(device_), false});
    return &slots_.back();
}

void AudioSourcePool::Reset(AudioSource& source) {
    source.Stop();
    source.SetClip(nullptr);
    source.SetVolume(1.f);
    source.SetPitch(1.f);
    source.SetLoop(false);
}

AudioSource* AudioSourcePool::Acquire() {
    Slot* slot = FindFree();
    if (!slot) {
        LogDebug("Audio: all ", capacity_, " pooled sources are busy");
        return nullptr;
    }
    slot->held = true;
    return slot->source.get();
}

void AudioSourcePool::Release(AudioSource* source) {
    const auto it = std::find_if(slots_.begin(), slots_.end(),
                                 [source](const Slot& s) { return s.source.get() == source; });
    if (it == slots_.end()) {
        LogError("Audio: a source that is not from this pool was released to it");
        return;
    }
    Reset(*it->source);
    it->held = false;
}

AudioSource* AudioSourcePool::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume, float pitch) {
    Slot* slot = FindFree();
    if (!slot) {
        LogDebug("Audio: all ", capacity_, " pooled sources are busy; a sound is dropped");
        return nullptr;
    }
    AudioSource& source = *slot->source;
    // Clears what the slot's last user left, such as looping, which this method does not set
    // itself.
    Reset(source);
    source.SetClip(std::move(clip));
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.Play();
    return &source;
}

void AudioSourcePool::StopAll() {
    for (Slot& slot : slots_) slot.source->Stop();
}

size_t AudioSourcePool::HeldCount() const {
    return static_cast<size_t>(
        std::count_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.held; }));
}

}  // namespace engine
