/*
 * Checks the way from a JSON clip description to parameters and from parameters to samples. Good
 * input passes through ParseOrFail and Synthesize, and the resulting samples are measured by
 * length, peak or zero crossings. Bad input stops at Parse, which returns false and explains the
 * refusal in its error string. The last tests build AudioClip objects directly to pin down the
 * sample range, the 16-bit conversion and the handling of an unusable rate.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/audio/ClipSynth.h"
#include "engine/audio/TestSignals.h"
#include "support/LogLines.h"

namespace engine {
namespace {

using nlohmann::json;
using support::LogLines;
using testsupport::CountZeroCrossings;
using testsupport::EstimateFrequency;

// Uses EXPECT because a fatal ASSERT cannot be used in a function that returns a value. After a
// failed parse the caller goes on with whatever the parameters hold, so later failures in the same
// test may just follow from this one.
ClipSynth::Params ParseOrFail(const json& j) {
    ClipSynth::Params p;
    std::string error;
    EXPECT_TRUE(ClipSynth::Parse(j, p, error)) << error << " in " << j.dump();
    return p;
}

// The label becomes part of the test's name, and the seconds are the full expected length, release
// included.
struct LengthCase {
    const char* label;
    const char* json;
    double seconds;
};

class ClipSynthLength : public ::testing::TestWithParam<LengthCase> {};

// Each waveform and the note sequence: the clip lasts its held time plus the release and its
// envelope starts and ends at zero, so no sound clicks on or off.
TEST_P(ClipSynthLength, LastsHeldTimePlusReleaseAndStartsAndEndsSilent) {
    // A fresh parse for each case, so fields left out of the JSON take their defaults.
    const ClipSynth::Params p = ParseOrFail(json::parse(GetParam().json));
    // The computed length is exact arithmetic on the parameters, hence the tight tolerance. The
    // synthesized clip below holds whole samples, so it is allowed to differ by two of them, about
    // 45 microseconds.
    EXPECT_NEAR(ClipSynth::LengthSeconds(p), GetParam().seconds, 1e-9);
    const AudioClip clip = ClipSynth::Synthesize(p, 44100);
    EXPECT_NEAR(clip.LengthSeconds(), GetParam().seconds, 2.0 / 44100);
    // Guards front() and back(), which must not be called on an empty vector.
    ASSERT_GT(clip.SampleCount(), 2u);
    EXPECT_EQ(clip.Samples().front(), 0.f);
    EXPECT_EQ(clip.Samples().back(), 0.f);
    // Silence would pass the two zero checks above, so the clip must also be audible somewhere in
    // between.
    EXPECT_GT(testsupport::Peak(clip.Samples()), 0.05f);
    // Volume is the ceiling for the whole mix, with a small allowance for float rounding.
    EXPECT_LE(testsupport::Peak(clip.Samples()), static_cast<float>(p.volume) + 1e-3f);
}

// Worked lengths: the three notes start at 0, 0.15 and 0.25 seconds, the last is held until 0.45,
// and its 0.1 release ends at 0.55. In the overlap case the second note starts at 0.1, is held for
// 0.01 and fades for 0.5, which gives 0.61, while the first note is done at 0.6. The zero-release
// case shows that the least fade is 0.002 seconds.
INSTANTIATE_TEST_SUITE_P(
    Waveforms, ClipSynthLength,
    ::testing::Values(
        LengthCase{"sine", R"({"waveform":"sine","frequency":440,"duration":0.2,"release":0.1})", 0.3},
        LengthCase{"square",
                   R"({"waveform":"square","frequency":300,"duration":0.1,"release":0.05,"duty":0.25})",
                   0.15},
        LengthCase{"saw",
                   R"({"waveform":"saw","frequency":220,"endFrequency":880,"duration":0.1,"release":0.02})",
                   0.12},
        LengthCase{"triangle",
                   R"({"waveform":"triangle","frequency":"A4","duration":0.05,"release":0.05,"sustain":1})",
                   0.1},
        LengthCase{"noise",
                   R"({"waveform":"noise","frequency":8000,"duration":0.05,"release":0.05,"lowpass":2000})",
                   0.1},
        // A zero release still gets a few milliseconds of fade.
        LengthCase{"no release", R"({"frequency":440,"duration":0.1,"release":0})", 0.102},
        // Notes follow each other (plus gaps); the last one's release closes the clip.
        LengthCase{"notes", R"({"release":0.1,"notes":[{"frequency":"C5","duration":0.1,"gap":0.05},
                                                      {"frequency":"E5","duration":0.1},
                                                      {"frequency":"G5","duration":0.2}]})",
                   0.55},
        // A long release of an early note can outlast later short notes.
        LengthCase{
            "overlap",
            R"({"release":0.5,"notes":[{"frequency":500,"duration":0.1},{"frequency":600,"duration":0.01}]})",
            0.61},
        LengthCase{"vibrato",
                   R"({"frequency":440,"duration":0.1,"release":0.1,"vibrato":{"rate":6,"depth":1}})", 0.2}),
    [](const auto& info) {
        std::string name = info.param.label;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, so "no
        // release" has to become "no_release".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST(ClipSynth, SineHasItsFrequency) {
    // With no attack or decay and full sustain the tone keeps one level while held, so the
    // envelope does not hide crossings from the estimate.
    const AudioClip clip = ClipSynth::Synthesize(
        ParseOrFail(json::parse(R"({"frequency":440,"duration":1,"attack":0,"decay":0,"sustain":1})")),
        44100);
    // Two crossings make one period, so over about a second 3 Hz leaves room for roughly six
    // miscounted crossings.
    EXPECT_NEAR(EstimateFrequency(clip.Samples(), 44100), 440.0, 3.0);
}

TEST(ClipSynth, SweepMovesThePitchFromStartToEnd) {
    const AudioClip clip = ClipSynth::Synthesize(
        ParseOrFail(
            json::parse(R"({"frequency":200,"endFrequency":1600,"duration":1,"sustain":1,"release":0})")),
        44100);
    const std::span<const float> all(clip.Samples());
    // A window of 4410 samples is a tenth of a second, in which one crossing is worth 5 Hz. That
    // is short enough for the pitch to stay near the start of the sweep.
    const double early = EstimateFrequency(all.subspan(0, 4410), 44100);
    // The window ends 100 samples before the clip does, which leaves out the 2 ms closing fade of
    // about 88 samples.
    const double late = EstimateFrequency(all.subspan(all.size() - 4410 - 100, 4410), 44100);
    EXPECT_LT(early, 300.0);
    EXPECT_GT(late, 1200.0);
}

// The seed travels in the parameters, so equal parameters must give equal samples on repeated
// calls, with no generator state carried over from one call to the next.
TEST(ClipSynth, NoiseIsRepeatableBySeed) {
    const json j = json::parse(R"({"waveform":"noise","frequency":20000,"duration":0.05})");
    ClipSynth::Params p = ParseOrFail(j);
    const AudioClip a = ClipSynth::Synthesize(p);
    const AudioClip b = ClipSynth::Synthesize(p);
    p.seed = 99;
    const AudioClip c = ClipSynth::Synthesize(p);
    EXPECT_EQ(a.Samples(), b.Samples());
    EXPECT_NE(a.Samples(), c.Samples());
    // Two silent clips would also compare equal, so this makes sure that the signal really swings
    // around zero.
    EXPECT_GT(CountZeroCrossings(a.Samples()), 200u);
}

TEST(ClipSynth, NoteNames) {
    // Equal temperament around A4 = 440 Hz: C4 lies nine semitones lower, 440 * 2^(-9/12) =
    // 261.6256. A sharp and the flat of the next letter give one pitch, letters may be lower case,
    // and octaves may be negative.
    const std::pair<const char*, double> good[] = {{"A4", 440.0},     {"C4", 261.6256}, {"A#4", 466.1638},
                                                   {"Bb4", 466.1638}, {"C6", 1046.502}, {"a3", 220.0},
                                                   {"C-1", 8.1758}};
    for (const auto& [name, hz] : good) {
        double f = 0;
        EXPECT_TRUE(ClipSynth::NoteFrequency(name, f)) << name;
        EXPECT_NEAR(f, hz, 1e-3) << name;
    }
    // A name needs a letter from A to G, at most one accidental and a one-digit octave, with
    // nothing after it. A missing octave, the wrong order and a trailing space are each refused.
    for (const char* bad : {"", "A", "H4", "A44", "4A", "A#", "Cx4", "A4 "}) {
        double f = 0;
        EXPECT_FALSE(ClipSynth::NoteFrequency(bad, f)) << bad;
    }
}

// The second string is searched for inside the error text, so it may be a field name, a path such
// as notes[1] or a piece of the wording.
struct BadCase {
    const char* json;
    const char* fieldInError;
};

class ClipSynthBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(ClipSynthBadInput, IsRefusedNamingTheField) {
    ClipSynth::Params p;
    // A marker value: a refused parse must leave the caller's parameters as they were.
    p.name = "untouched";
    std::string error;
    LogLines log;
    EXPECT_FALSE(ClipSynth::Parse(json::parse(GetParam().json), p, error)) << GetParam().json;
    EXPECT_NE(error.find(GetParam().fieldInError), std::string::npos) << error;
    EXPECT_EQ(p.name, "untouched");
}

// Some cases sit right beside allowed values: a sustain of 1 and a release of 0 are accepted in
// the length cases, while 1.5 and -1 are refused here. A number in quotes is read as a note name,
// so "440" fails. The final case is about the total, as 9 seconds held plus 2 of release is too
// long although each field is valid alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipSynthBadInput,
    ::testing::Values(
        BadCase{R"([1,2])", "object"},
        BadCase{R"({"waveform":"organ","frequency":440,"duration":0.1})", "waveform"},
        BadCase{R"({"waveform":3,"frequency":440,"duration":0.1})", "waveform"},
        BadCase{R"({"duration":0.1})", "frequency"}, BadCase{R"({"frequency":440})", "duration"},
        BadCase{R"({"frequency":-5,"duration":0.1})", "frequency"},
        BadCase{R"({"frequency":"H2","duration":0.1})", "frequency"},
        BadCase{R"({"frequency":"440","duration":0.1})", "frequency"},
        BadCase{R"({"frequency":440,"duration":0})", "duration"},
        BadCase{R"({"frequency":440,"duration":0.1,"sustain":1.5})", "sustain"},
        BadCase{R"({"frequency":440,"duration":0.1,"volume":"loud"})", "volume"},
        BadCase{R"({"frequency":440,"duration":0.1,"release":-1})", "release"},
        BadCase{R"({"frequency":440,"duration":0.1,"duty":1})", "duty"},
        BadCase{R"({"frequency":440,"duration":0.1,"vibrato":5})", "vibrato"},
        BadCase{R"({"frequency":440,"duration":0.1,"vibrato":{"rate":-1}})", "rate"},
        BadCase{R"({"frequency":440,"duration":0.1,"name":""})", "name"}, BadCase{R"({"notes":[]})", "notes"},
        BadCase{R"({"notes":{"frequency":440}})", "notes"},
        BadCase{R"({"notes":[{"frequency":440,"duration":0.1},7]})", "notes[1]"},
        BadCase{R"({"notes":[{"frequency":440}]})", "notes[0]: 'duration'"},
        BadCase{R"({"frequency":440,"duration":0.1,"notes":[{"frequency":440,"duration":0.1}]})", "not both"},
        BadCase{R"({"frequency":440,"duration":9,"release":2})", "at most"}));

// A document built in memory may hold text that is not UTF-8; the error message must still be made.
TEST(ClipSynth, NonUtf8TextInAnErrorDoesNotThrow) {
    // Built from an initializer list because json::parse would itself reject the byte 0xff. By
    // default, dump() throws on such text, so an error message that quotes the value has to avoid
    // that.
    const json j = {{"waveform", "\xff"}, {"frequency", 440}, {"duration", 0.1}};
    ClipSynth::Params p;
    std::string error;
    EXPECT_FALSE(ClipSynth::Parse(j, p, error));
    EXPECT_NE(error.find("waveform"), std::string::npos);
}

TEST(ClipSynth, UnknownFieldIsAWarningNotAnError) {
    LogLines log;
    ClipSynth::Params p;
    std::string error;
    EXPECT_TRUE(ClipSynth::Parse(json::parse(R"({"name":"x","frequency":440,"duration":0.1,"atack":0.1})"), p,
                                 error));
    // The misspelt key must be named in the log, or its author would wonder why the attack does
    // not change.
    EXPECT_EQ(log.Count(LogLevel::Warning, "atack"), 1u);
}

TEST(ClipSynth, FromPcm16RoundTrips) {
    const int16_t pcm[] = {0, 16384, -16384, 32767, -32768};
    const AudioClip clip = AudioClip::FromPcm16("pcm", 8000, pcm);
    EXPECT_FLOAT_EQ(clip.LengthSeconds(), 5.f / 8000.f);
    // The tolerance covers a divisor of either 32767 or 32768, which give 0.500015 and 0.5.
    EXPECT_NEAR(clip.Samples()[1], 0.5f, 1e-4f);
    EXPECT_EQ(clip.Samples()[4], -1.f);
    const std::vector<int16_t> back = clip.ToPcm16();
    EXPECT_EQ(back[1], 16384);
    EXPECT_EQ(back[3], 32767);
    EXPECT_EQ(back[4], -32767);  // the scale is symmetric, so -32768 comes back one step in
}

TEST(ClipSynth, ClipCleansNonFiniteSamplesAndBadRates) {
    LogLines log;
    const AudioClip clip("bad", 44100, {NAN, INFINITY, 2.f, -0.5f});
    // Values that are not finite become silence, infinity included, while finite ones are clamped
    // to the range -1 to 1.
    EXPECT_EQ(clip.Samples(), (std::vector<float>{0.f, 0.f, 1.f, -0.5f}));
    const AudioClip noRate("no rate", 0, {0.1f});
    // Without a usable rate the samples have no duration, so the clip drops them and stays empty.
    EXPECT_EQ(noRate.SampleCount(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Error, "sample rate"), 1u);
    // Even an empty clip gets an id of its own.
    EXPECT_NE(clip.Id(), noRate.Id());
}

}  // namespace
}  // namespace engine
