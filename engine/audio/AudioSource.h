#pragma once
// One voice: plays a clip with a volume, a pitch and an optional loop. Owned by whoever plays it;
// it must not outlive its device (if it does, it goes quiet and the device logs an error).
// Playback runs on real time: the game's time scale does not slow or pause it.
#include <memory>

namespace engine {

class AudioClip;
class AudioDevice;

class AudioSource {
public:
    explicit AudioSource(AudioDevice& device);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    // Stops any playback first; null clears the clip.
    void SetClip(std::shared_ptr<const AudioClip> clip);
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    float ClipLength() const;  // seconds at pitch 1; 0 without a clip

    void SetVolume(float volume);  // clamped to [0, 1]; NaN is refused
    float Volume() const { return volume_; }
    // Playback rate: 2 plays an octave higher in half the time. Must be a positive number.
    void SetPitch(float pitch);
    float Pitch() const { return pitch_; }
    void SetLoop(bool loop);
    bool Loop() const { return loop_; }

    void Play();  // from the start, also when already playing
    void Stop();
    // False on a silent device, where nothing ever plays.
    bool IsPlaying() const;

private:
    friend class AudioDevice;
    void DetachFromDevice();
    bool Ready() const;

    AudioDevice* device_;
    unsigned source_ = 0;
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.f;
    float pitch_ = 1.f;
    bool loop_ = false;
};

}  // namespace engine
