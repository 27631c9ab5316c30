#pragma once
// Makes sound clips from a few parameters (oscillator, pitch sweep, envelope, notes), so the game
// ships its sounds as text instead of recordings.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class ClipSynth {
public:
    enum class Waveform { Sine, Square, Saw, Triangle, Noise };

    struct Note {
        double frequency = 440.0;   // Hz at the start
        double endFrequency = 0.0;  // Hz at the end of the note's sound (release included); 0 = no sweep
        double duration = 0.1;      // seconds the note is held before its release
        double volume = 1.0;
        double gap = 0.0;  // silence after the held part before the next note starts
    };

    struct Params {
        std::string name;
        Waveform waveform = Waveform::Sine;
        // Envelope in seconds; sustain is a level. The release follows each note's held part.
        double attack = 0.005;
        double decay = 0.05;
        double sustain = 0.7;
        double release = 0.05;
        double volume = 0.8;
        double duty = 0.5;          // square only: share of the period spent high
        double vibratoRate = 0.0;   // Hz
        double vibratoDepth = 0.0;  // semitones either side
        double lowpass = 0.0;       // one-pole cut-off in Hz; 0 = off
        uint32_t seed = 1;          // noise only; the same seed gives the same clip
        std::vector<Note> notes;    // a plain tone is a single note
    };

    static constexpr int DefaultSampleRate = 44100;
    static constexpr double MaxLengthSeconds = 10.0;

    // Reads one clip description. Either "frequency" and "duration" (with an optional
    // "endFrequency") or a "notes" array. On failure returns false and names the bad field in
    // `error`; unknown fields are logged as warnings and ignored.
    static bool Parse(const nlohmann::json& json, Params& out, std::string& error);
    static AudioClip Synthesize(const Params& params, int sampleRate = DefaultSampleRate);
    static double LengthSeconds(const Params& params);

    // "A4" -> 440, "C#5", "Bb3"; false for anything else.
    static bool NoteFrequency(std::string_view name, double& frequency);
};

}  // namespace engine
