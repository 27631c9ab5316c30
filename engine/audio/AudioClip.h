#pragma once
// A mono sound held in memory: float samples in [-1, 1] at a fixed sample rate. Immutable once made,
// so devices can cache their upload of it by Id().
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    static AudioClip FromPcm16(std::string name, int sampleRate, std::span<const int16_t> samples);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    const std::vector<float>& Samples() const { return samples_; }
    size_t SampleCount() const { return samples_.size(); }
    float LengthSeconds() const;
    // Process-unique, never reused, so a cache keyed by it cannot mistake a new clip for a freed one.
    uint64_t Id() const { return id_; }

    std::vector<int16_t> ToPcm16() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    uint64_t id_;
};

}  // namespace engine
