#pragma once
// Test tones and rough measures of a mono signal, enough to tell pitch and length apart.
#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <span>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace testsupport {

// A plain sine, no envelope.
inline std::shared_ptr<const engine::AudioClip> MakeTone(double frequency, double seconds,
                                                         float amplitude = 0.5f, int sampleRate = 44100) {
    std::vector<float> samples(static_cast<size_t>(seconds * sampleRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * i / sampleRate));
    return std::make_shared<const engine::AudioClip>("tone", sampleRate, std::move(samples));
}

// Sign changes, ignoring values within `deadband` of zero (resampler and dither noise).
inline size_t CountZeroCrossings(std::span<const float> s, float deadband = 1e-3f) {
    size_t count = 0;
    int last = 0;
    for (float v : s) {
        const int sign = v > deadband ? 1 : v < -deadband ? -1 : 0;
        if (sign != 0 && last != 0 && sign != last) ++count;
        if (sign != 0) last = sign;
    }
    return count;
}

// Frequency from zero crossings: two per period.
inline double EstimateFrequency(std::span<const float> s, int sampleRate) {
    return CountZeroCrossings(s) / 2.0 / (static_cast<double>(s.size()) / sampleRate);
}

inline float Peak(std::span<const float> s) {
    float peak = 0.f;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Index one past the last sample louder than `threshold`; 0 for a silent signal.
inline size_t AudibleEnd(std::span<const float> s, float threshold = 1e-3f) {
    for (size_t i = s.size(); i > 0; --i)
        if (std::fabs(s[i - 1]) > threshold) return i;
    return 0;
}

// The strongest amplitude of a sine between `low` and `high` Hz in a Hann-windowed stretch (about
// its peak amplitude for a steady tone), so that a pitch-shifted tone still counts.
inline double ToneAmplitude(std::span<const float> s, double low, double high, int sampleRate = 44100) {
    const size_t n = s.size();
    if (n < 2) return 0.0;
    std::vector<double> windowed(n);
    for (size_t i = 0; i < n; ++i)
        windowed[i] = s[i] * 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * i / (n - 1)));
    const double step = std::max(1.0, static_cast<double>(sampleRate) / n / 2.0);
    double best = 0.0;
    for (double f = low; f <= high; f += step) {
        const double w = 2.0 * std::numbers::pi * f / sampleRate;
        const double coefficient = 2.0 * std::cos(w);
        double prev = 0.0, prev2 = 0.0;
        for (double x : windowed) {
            const double next = x + coefficient * prev - prev2;
            prev2 = prev;
            prev = next;
        }
        const double power = prev * prev + prev2 * prev2 - coefficient * prev * prev2;
        // The Hann window halves a tone's gain.
        best = std::max(best, 4.0 * std::sqrt(std::max(power, 0.0)) / n);
    }
    return best;
}

}  // namespace testsupport
