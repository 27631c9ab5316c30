/*
 * Wraps one OpenAL source. Each setter stores its value first and passes it to OpenAL only when
 * Ready says there is a working source, so the getters answer the same in silence. The device and
 * the source point at each other; DetachFromDevice cuts both links, whichever of the two is
 * destroyed first.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"

namespace engine {

AudioSource::AudioSource(AudioDevice& device) : device_(&device) {
    // Attached before the early returns, so a source that stays silent still learns of its
    // device's end.
    device_->Attach(this);
    if (!device_->MakeCurrent()) return;
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        LogError("Audio: no more sources available; this one stays silent");
        return;
    }
    source_ = source;
    // A position of zero relative to the listener keeps the sound centred wherever the listener
    // is.
    alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source_, AL_POSITION, 0.f, 0.f, 0.f);
}

AudioSource::~AudioSource() {
    if (device_) DetachFromDevice();
}

// Needs a non-null device_. Afterwards Ready is false for good, so later calls only update stored
// values.
void AudioSource::DetachFromDevice() {
    if (Ready()) {
        const ALuint source = source_;
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    source_ = 0;
    device_->Detach(this);
    device_ = nullptr;
}

// Also makes the device's context current, so it has to come right before the OpenAL calls it
// guards.
bool AudioSource::Ready() const {
    return device_ && source_ != 0 && device_->MakeCurrent();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    clip_ = std::move(clip);
    if (!Ready()) return;
    // OpenAL refuses to change the buffer of a playing source. A buffer of 0, from a null, empty
    // or failed clip, leaves the source with nothing to play.
    alSourceStop(source_);
    const unsigned buffer = clip_ ? device_->BufferFor(*clip_) : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
}

float AudioSource::ClipLength() const {
    return clip_ ? clip_->LengthSeconds() : 0.f;
}

void AudioSource::SetVolume(float volume) {
    if (!std::isfinite(volume)) {
        LogError("Audio: volume ", volume, " refused; keeping ", volume_);
        return;
    }
    volume_ = std::clamp(volume, 0.f, 1.f);
    if (Ready()) alSourcef(source_, AL_GAIN, volume_);
}

void AudioSource::SetPitch(float pitch) {
    if (!std::isfinite(pitch) || pitch <= 0.f) {
        LogError("Audio: pitch ", pitch, " refused (it must be a positive number); keeping ", pitch_);
        return;
    }
    pitch_ = pitch;
    if (Ready()) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (Ready()) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioSource::Play() {
    if (!clip_ || !Ready()) return;
    // Rewinding returns the source to its initial state, so playback begins at the first sample.
    alSourceRewind(source_);
    alSourcePlay(source_);
}

void AudioSource::Stop() {
    if (Ready()) alSourceStop(source_);
}

bool AudioSource::IsPlaying() const {
    if (!Ready()) return false;
    // Preset so that a failed query reads as not playing.
    ALint state = AL_STOPPED;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

}  // namespace engine
