#pragma once
// A fixed-capacity set of sources for short sounds: hands out a free one, takes it back, and
// lets fire-and-forget sounds reuse their source as soon as they end.
#include <memory>
#include <vector>

namespace engine {

class AudioClip;
class AudioDevice;
class AudioSource;

class AudioSourcePool {
public:
    AudioSourcePool(AudioDevice& device, size_t capacity);
    ~AudioSourcePool();
    AudioSourcePool(const AudioSourcePool&) = delete;
    AudioSourcePool& operator=(const AudioSourcePool&) = delete;

    // A source that is neither held nor playing, made on demand up to the capacity; null when
    // every source is busy. The caller holds it until Release.
    AudioSource* Acquire();
    // Stops the source, resets clip, volume, pitch and loop, and makes it free again.
    void Release(AudioSource* source);
    // Plays on a free source without holding it; null (and nothing heard) when all are busy.
    AudioSource* PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.f, float pitch = 1.f);
    void StopAll();

    size_t Size() const { return slots_.size(); }
    size_t Capacity() const { return capacity_; }
    size_t HeldCount() const;

private:
    struct Slot {
        std::unique_ptr<AudioSource> source;
        bool held = false;
    };
    Slot* FindFree();
    static void Reset(AudioSource& source);

    AudioDevice& device_;
    size_t capacity_;
    std::vector<Slot> slots_;
};

}  // namespace engine
