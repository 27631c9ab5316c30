#pragma once
// The sound output: the default OpenAL device, a loopback device that renders on request (tests),
// or silence when no device can be opened. In silence every call succeeds and does nothing, so the
// game never has to ask whether it has sound.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;
class AudioSource;

class AudioDevice {
public:
    enum class Mode { Silent, Playback, Loopback };

    // Opens the default output device. When that fails, or no context can be made on it, the
    // device is silent and says so once in the log. `forceSilent` takes that path on purpose.
    explicit AudioDevice(bool forceSilent = false);
    // A device that mixes mono float samples only when Render is called, with no real time
    // involved. Silent when the OpenAL library lacks the loopback extension.
    static std::unique_ptr<AudioDevice> CreateLoopback(int sampleRate = 44100);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    Mode GetMode() const { return mode_; }
    bool IsSilent() const { return mode_ == Mode::Silent; }
    // Mixing rate of a loopback device; 0 when the backend chooses it.
    int SampleRate() const { return sampleRate_; }

    void SetMasterVolume(float volume);  // clamped to [0, 1]
    float MasterVolume() const { return masterVolume_; }

    // Loopback only: mixes and returns the next `frames` mono samples of every playing source.
    std::vector<float> Render(size_t frames);

    // Clips uploaded so far; each is uploaded once however many sources play it.
    size_t BufferCount() const;

private:
    friend class AudioSource;
    struct Loopback {};
    struct Impl;

    AudioDevice(Loopback, int sampleRate);
    void Open(bool forceSilent);
    bool CreateContext(const int* attributes, std::string_view what);
    void FallBackToSilence(std::string_view reason);
    // MakeCurrent selects this device's context for the calls that follow (false when silent);
    // BufferFor uploads a clip once and returns its buffer (0 on failure).
    bool MakeCurrent();
    unsigned BufferFor(const AudioClip& clip);
    void Attach(AudioSource* source);
    void Detach(AudioSource* source);

    std::unique_ptr<Impl> impl_;
    Mode mode_ = Mode::Silent;
    int sampleRate_ = 0;
    float masterVolume_ = 1.f;
};

}  // namespace engine
