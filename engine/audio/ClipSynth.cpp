/*
 * Reads a clip description from JSON and renders it to samples. Parse fills a local Params through
 * the Read helpers and hands it over only when everything, including the total length, is valid.
 * Synthesize turns the notes into sample spans, then runs oscillator, low-pass filter and envelope
 * for each sample and adds the notes into one shared mix. It relies on ranges that Parse enforces,
 * such as a starting frequency above zero, and does not check them again.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <random>

#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Shortest attack and release actually used: a hard edge is heard as a click.
constexpr double MinEdgeSeconds = 0.002;
constexpr double MinFrequency = 1.0;
constexpr double MaxFrequency = 20000.0;
constexpr size_t MaxNotes = 64;

struct WaveformName {
    const char* name;
    ClipSynth::Waveform waveform;
};
constexpr std::array<WaveformName, 5> WaveformNames{{{"sine", ClipSynth::Waveform::Sine},
                                                     {"square", ClipSynth::Waveform::Square},
                                                     {"saw", ClipSynth::Waveform::Saw},
                                                     {"triangle", ClipSynth::Waveform::Triangle},
                                                     {"noise", ClipSynth::Waveform::Noise}}};

// Used only to warn about unknown fields: a new field read by Parse must be added here too, or
// files that use it draw a warning.
constexpr std::array<const char*, 13> ClipFields{
    "name",    "waveform", "frequency", "endFrequency", "duration", "attack", "decay",
    "sustain", "release",  "volume",    "duty",         "lowpass",  "seed"};
constexpr std::array<const char*, 3> ExtraClipFields{"notes", "vibrato", "comment"};
constexpr std::array<const char*, 5> NoteFields{"frequency", "endFrequency", "duration", "volume", "gap"};

template <size_t N>
bool Contains(const std::array<const char*, N>& names, std::string_view key) {
    return std::any_of(names.begin(), names.end(), [key](const char* n) { return key == n; });
}

// Text of a value for an error message; bytes that are not UTF-8 are replaced instead of throwing.
std::string Dump(const json& value) {
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Reads an optional number in [min, max] into `out`; false with `error` set when it is there but wrong.
bool ReadNumber(const json& object, const char* key, double min, double max, double& out, std::string& error,
                std::string_view where = {}) {
    // A missing key succeeds and leaves `out` alone, so callers keep the default already there.
    // The type is tested first because get<double>() throws on a non-number.
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < min ||
        it->get<double>() > max) {
        error = Concat(where, "'", key, "' must be a number from ", min, " to ", max, ", not ", Dump(*it));
        return false;
    }
    out = it->get<double>();
    return true;
}

// A frequency is a number in Hz or a note name such as "C5".
bool ReadFrequency(const json& object, const char* key, double& out, std::string& error,
                   std::string_view where) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_string()) {
        // A well-formed name can still be out of range: "C-9" comes to about 0.03 Hz and is
        // refused.
        if (ClipSynth::NoteFrequency(it->get<std::string>(), out) && out >= MinFrequency &&
            out <= MaxFrequency)
            return true;
        error = Concat(where, "'", key, "' is not a note name (such as \"C5\" or \"F#4\"): ", Dump(*it));
        return false;
    }
    return ReadNumber(object, key, MinFrequency, MaxFrequency, out, error, where);
}

bool ReadNote(const json& object, ClipSynth::Note& note, std::string& error, std::string_view where) {
    if (!object.contains("frequency")) {
        error = Concat(where, "'frequency' is missing");
        return false;
    }
    if (!object.contains("duration")) {
        error = Concat(where, "'duration' is missing");
        return false;
    }
    return ReadFrequency(object, "frequency", note.frequency, error, where) &&
           ReadFrequency(object, "endFrequency", note.endFrequency, error, where) &&
           ReadNumber(object, "duration", 1e-4, ClipSynth::MaxLengthSeconds, note.duration, error, where) &&
           ReadNumber(object, "volume", 0.0, 1.0, note.volume, error, where) &&
           ReadNumber(object, "gap", 0.0, ClipSynth::MaxLengthSeconds, note.gap, error, where);
}

void WarnUnknownFields(const json& object, std::string_view clipName, std::string_view where, bool isNote) {
    for (const auto& [key, value] : object.items()) {
        const bool known =
            isNote ? Contains(NoteFields, key) : Contains(ClipFields, key) || Contains(ExtraClipFields, key);
        if (!known) LogWarning("Audio clip '", clipName, "': ", where, "unknown field '", key, "' ignored");
    }
}

// Removes the step of a hard edge from a naive square or saw (polynomial band-limited step).
double PolyBlep(double phase, double increment) {
    if (increment <= 0.0) return 0.0;
    // Only phases within one increment of the edge are changed. With an increment of 0.01, phase
    // 0.005 gives t = 0.5 and a correction of 0.5 + 0.5 - 0.25 - 1 = -0.25. At phase 0 it is -1,
    // which brings a square's high level of 1 to 0, the middle of the jump.
    if (phase < increment) {
        const double t = phase / increment;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - increment) {
        const double t = (phase - 1.0) / increment;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Level at sample k of a note held for `held` samples and silent from sample `end` on; exactly zero
// at both ends, so a clip never clicks on or off.
double Envelope(const ClipSynth::Params& p, double rate, size_t k, size_t held, size_t end) {
    // The minimum also keeps the division by attack below away from zero when p.attack is 0.
    const double attack = std::max(p.attack, MinEdgeSeconds);
    const auto heldLevel = [&](double time) {
        if (time < attack) return time / attack;
        // Not reached when decay is 0, so it cannot divide by zero. With attack 0.005, decay 0.05
        // and sustain 0.7, the level at 0.03 s is 1 - 0.3 * 0.025 / 0.05 = 0.85.
        if (time < attack + p.decay) return 1.0 - (1.0 - p.sustain) * (time - attack) / p.decay;
        return p.sustain;
    };
    if (k < held) return heldLevel(k / rate);
    if (k >= end) return 0.0;
    // The release starts from the level reached, not from sustain, so a note let go during its
    // attack does not jump: held for 0.001 s with an attack of 0.005 s, it fades from about 0.2.
    return heldLevel(held / rate) * static_cast<double>(end - k) / static_cast<double>(end - held);
}

struct NoteSpan {
    size_t first;  // sample where the note starts
    size_t held;   // samples held before the release
    size_t end;    // samples until silence, release included
};

std::vector<NoteSpan> NoteSpans(const ClipSynth::Params& p, double rate) {
    const double release = std::max(p.release, MinEdgeSeconds);
    std::vector<NoteSpan> spans;
    // Kept in seconds and rounded to a sample once per note, so rounding errors do not add up
    // along the notes.
    double start = 0.0;
    for (const ClipSynth::Note& note : p.notes) {
        const auto held = static_cast<size_t>(std::llround(note.duration * rate));
        // At least two samples of release keep end above held, since Envelope divides by their
        // difference.
        spans.push_back({static_cast<size_t>(std::llround(start * rate)), held,
                         held + std::max<size_t>(2, static_cast<size_t>(std::llround(release * rate)))});
        start += note.duration + note.gap;
    }
    return spans;
}

}  // namespace

// Counts semitones from the C of the octave. "Bb3" gives 11 - 1 = 10, then MIDI note (3 + 1) * 12
// + 10 = 58 and 440 * 2^(-11/12), about 233.08 Hz. An accidental may cross the octave: "Cb4" gives
// 59, the same as "B3".
bool ClipSynth::NoteFrequency(std::string_view name, double& frequency) {
    static constexpr std::array<int, 7> semitoneOfLetter{9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return false;
    const char letter = static_cast<char>(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return false;
    int semitone = semitoneOfLetter[letter - 'A'];
    size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    bool negative = false;
    if (i < name.size() && name[i] == '-') {
        negative = true;
        ++i;
    }
    // The size test must come first: for "C#" i is already past the end, and name[i] must not be
    // read. It also refuses a second octave digit.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    const int octave = (negative ? -1 : 1) * (name[i] - '0');
    const int midi = (octave + 1) * 12 + semitone;
    frequency = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool ClipSynth::Parse(const json& json, Params& out, std::string& error) {
    if (!json.is_object()) {
        error = Concat("a clip must be a JSON object, not ", Dump(json));
        return false;
    }
    Params p;
    if (const auto it = json.find("name"); it != json.end()) {
        if (!it->is_string() || it->get<std::string>().empty()) {
            error = "'name' must be a non-empty text";
            return false;
        }
        p.name = it->get<std::string>();
    }
    if (const auto it = json.find("waveform"); it != json.end()) {
        const auto match = std::find_if(
            WaveformNames.begin(), WaveformNames.end(),
            [&](const WaveformName& w) { return it->is_string() && it->get<std::string>() == w.name; });
        if (match == WaveformNames.end()) {
            error = Concat("'waveform' must be one of sine, square, saw, triangle, noise, not ", Dump(*it));
            return false;
        }
        p.waveform = match->waveform;
    }
    // ReadNumber works on doubles, which hold each 32-bit value exactly, and the upper bound keeps
    // the cast below in range. A fraction is cut off, so 3.7 becomes 3.
    double seed = p.seed;
    if (!ReadNumber(json, "attack", 0.0, MaxLengthSeconds, p.attack, error) ||
        !ReadNumber(json, "decay", 0.0, MaxLengthSeconds, p.decay, error) ||
        !ReadNumber(json, "sustain", 0.0, 1.0, p.sustain, error) ||
        !ReadNumber(json, "release", 0.0, MaxLengthSeconds, p.release, error) ||
        !ReadNumber(json, "volume", 0.0, 1.0, p.volume, error) ||
        !ReadNumber(json, "duty", 0.01, 0.99, p.duty, error) ||
        !ReadNumber(json, "lowpass", 20.0, MaxFrequency, p.lowpass, error) ||
        !ReadNumber(json, "seed", 0.0, 4294967295.0, seed, error))
        return false;
    p.seed = static_cast<uint32_t>(seed);

    if (const auto it = json.find("vibrato"); it != json.end()) {
        if (!it->is_object()) {
            error = Concat("'vibrato' must be an object with 'rate' and 'depth', not ", Dump(*it));
            return false;
        }
        if (!ReadNumber(*it, "rate", 0.0, 50.0, p.vibratoRate, error, "vibrato ") ||
            !ReadNumber(*it, "depth", 0.0, 12.0, p.vibratoDepth, error, "vibrato "))
            return false;
    }

    if (const auto it = json.find("notes"); it != json.end()) {
        if (!it->is_array() || it->empty() || it->size() > MaxNotes) {
            error = Concat("'notes' must be an array of 1 to ", MaxNotes, " notes");
            return false;
        }
        if (json.contains("frequency") || json.contains("duration") || json.contains("endFrequency")) {
            error = "give either 'notes' or 'frequency' and 'duration', not both";
            return false;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const std::string where = Concat("notes[", i, "]: ");
            const auto& noteJson = (*it)[i];
            if (!noteJson.is_object()) {
                error = Concat(where, "a note must be an object");
                return false;
            }
            Note note;
            if (!ReadNote(noteJson, note, error, where)) return false;
            WarnUnknownFields(noteJson, p.name, where, true);
            p.notes.push_back(note);
        }
    } else {
        Note note;
        if (!ReadNote(json, note, error, "")) return false;
        // The clip and its only note are the same JSON object, so ReadNote has read the clip's
        // 'volume' again. Without this reset a volume of 0.5 would be applied twice and come out
        // as 0.25.
        note.volume = 1.0;
        p.notes.push_back(note);
    }
    WarnUnknownFields(json, p.name, "", false);

    if (LengthSeconds(p) > MaxLengthSeconds) {
        error = Concat("the clip would last ", LengthSeconds(p), " s; at most ", MaxLengthSeconds,
                       " s are allowed");
        return false;
    }
    out = std::move(p);
    return true;
}

// A gap after the last note does not count. Two 0.1 s notes with gaps of 0.05 s and a release of
// 0.05 s end at 0.15 s and 0.3 s, so the clip lasts 0.3 s.
double ClipSynth::LengthSeconds(const Params& params) {
    const double release = std::max(params.release, MinEdgeSeconds);
    double start = 0.0;
    double end = 0.0;
    for (const Note& note : params.notes) {
        end = std::max(end, start + note.duration + release);
        start += note.duration + note.gap;
    }
    return end;
}

AudioClip ClipSynth::Synthesize(const Params& p, int sampleRate) {
    const double rate = sampleRate > 0 ? sampleRate : DefaultSampleRate;
    const std::vector<NoteSpan> spans = NoteSpans(p, rate);
    size_t totalSamples = 0;
    // The extra sample is the closing zero, as the loop below includes k == span.end. A 0.1 s note
    // with a 0.05 s release at 44100 Hz has held 4410 and end 6615, so 6616 samples.
    for (const NoteSpan& span : spans) totalSamples = std::max(totalSamples, span.first + span.end + 1);
    std::vector<double> mix(totalSamples, 0.0);
    // One generator serves the whole clip, so the order of draws is part of the result: an extra
    // draw would change the noise that a given seed makes.
    std::mt19937 noise(p.seed);
    std::uniform_real_distribution<double> noiseValue(-1.0, 1.0);
    // Weight of the new sample in the filter; 1 passes it through unchanged. A cut-off of 1000 Hz
    // at 44100 Hz gives 1 - exp(-0.1425), about 0.133.
    const double lowpassAlpha =
        p.lowpass > 0.0 ? 1.0 - std::exp(-2.0 * std::numbers::pi * p.lowpass / rate) : 1.0;

    for (size_t n = 0; n < p.notes.size(); ++n) {
        const Note& note = p.notes[n];
        const NoteSpan& span = spans[n];
        const double endFrequency = note.endFrequency > 0.0 ? note.endFrequency : note.frequency;
        // Exponential sweep: equal steps in pitch rather than in Hz, one factor per sample.
        const double sweepStep = std::pow(endFrequency / note.frequency, 1.0 / span.end);
        double sweptFrequency = note.frequency;
        double phase = 0.0;
        double held = noiseValue(noise);
        double filtered = 0.0;
        for (size_t k = 0; k <= span.end; ++k) {
            const double t = k / rate;
            // Vibrato bends this copy; applied to sweptFrequency itself, it would build up from
            // sample to sample.
            double frequency = sweptFrequency;
            sweptFrequency *= sweepStep;
            if (p.vibratoDepth > 0.0 && p.vibratoRate > 0.0)
                frequency *= std::pow(
                    2.0, p.vibratoDepth * std::sin(2.0 * std::numbers::pi * p.vibratoRate * t) / 12.0);
            // At most one whole cycle per sample, so the single subtraction below is enough to
            // keep phase under 1.
            const double increment = std::min(frequency / rate, 1.0);
            double value = 0.0;
            switch (p.waveform) {
                case Waveform::Sine:
                    value = std::sin(2.0 * std::numbers::pi * phase);
                    break;
                case Waveform::Square: {
                    value = phase < p.duty ? 1.0 : -1.0;
                    value += PolyBlep(phase, increment);
                    // Smooths the fall at phase duty, as the line above does the rise at phase 0.
                    // The shift by 1 - duty moves the fall to 0: with duty 0.25, phase 0.25 gives
                    // fmod(1.0, 1.0) = 0.
                    value -= PolyBlep(std::fmod(phase + 1.0 - p.duty, 1.0), increment);
                    break;
                }
                case Waveform::Saw:
                    value = 2.0 * phase - 1.0 - PolyBlep(phase, increment);
                    break;
                case Waveform::Triangle:
                    value = 1.0 - 4.0 * std::fabs(phase - 0.5);
                    break;
                case Waveform::Noise:
                    // A random value held for one cycle, so frequency sets how often it changes:
                    // at 1000 Hz and 44100 samples a second, about every 44 samples.
                    value = held;
                    break;
            }
            phase += increment;
            if (phase >= 1.0) {
                phase -= 1.0;
                held = noiseValue(noise);
            }
            filtered += lowpassAlpha * (value - filtered);
            // The envelope comes after the filter; the other way round, the filter's tail would
            // keep the note from ending at exactly zero.
            mix[span.first + k] += filtered * Envelope(p, rate, k, span.held, span.end) * note.volume;
        }
    }

    // Overlapping notes can add up past full scale; scale the whole clip down rather than clip it.
    double peak = 1.0;
    // Starting from 1 means quiet clips are not raised. With a peak of 1.6 and a volume of 0.8,
    // the loudest sample becomes 1.6 * 0.8 / 1.6 = 0.8.
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    std::vector<float> samples(totalSamples);
    std::transform(mix.begin(), mix.end(), samples.begin(),
                   [&](double s) { return static_cast<float>(s * p.volume / peak); });
    return AudioClip(p.name, static_cast<int>(rate), std::move(samples));
}

}  // namespace engine
