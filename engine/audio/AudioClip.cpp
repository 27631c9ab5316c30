/*
 * Converts sounds between 16-bit PCM and the float samples a clip holds. Both ways of making a
 * clip end in the one constructor, which enforces the sample range and a positive rate.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Atomic, so clips made on different threads still get different ids.
std::atomic<uint64_t> nextClipId{1};

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), id_(nextClipId++) {
    if (sampleRate_ <= 0) {
        LogError("Audio clip '", name_, "': sample rate ", sampleRate_,
                 " is not positive; the clip is empty");
        sampleRate_ = 44100;
        samples_.clear();
    }
    // NaN would reach the mixer as noise or silence depending on the backend; make it plain silence.
    for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
}

AudioClip AudioClip::FromPcm16(std::string name, int sampleRate, std::span<const int16_t> samples) {
    std::vector<float> converted(samples.size());
    // 32767 becomes exactly 1; -32768 lands just below -1 and the constructor clamps it.
    std::transform(samples.begin(), samples.end(), converted.begin(),
                   [](int16_t s) { return static_cast<float>(s) / 32767.f; });
    return AudioClip(std::move(name), sampleRate, std::move(converted));
}

float AudioClip::LengthSeconds() const {
    return static_cast<float>(static_cast<double>(samples_.size()) / sampleRate_);
}

std::vector<int16_t> AudioClip::ToPcm16() const {
    std::vector<int16_t> out(samples_.size());
    std::transform(samples_.begin(), samples_.end(), out.begin(), [](float s) {
        // Rounds to nearest: 0.5 becomes 16383.5 and then 16384. A sample of -1 gives -32767, so
        // an original -32768 comes back one step higher.
        return static_cast<int16_t>(std::lround(std::clamp(s * 32767.f, -32768.f, 32767.f)));
    });
    return out;
}

}  // namespace engine
