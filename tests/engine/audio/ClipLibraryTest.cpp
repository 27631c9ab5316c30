/*
 * Loads clip libraries from shipped content, from JSON held in memory and from files in a
 * temporary directory, then looks clips up by name. The return value of a load says whether the
 * document as a whole was usable, while a bad entry or field shows up only as a logged error. The
 * tests therefore check both the result and the error count, and log capture starts before the
 * loads whose messages are counted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/TestSignals.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using support::LogLines;

class ClipLibraryFiles : public ::testing::Test {
protected:
    // Returns the path of the written file, so the call can stand directly as the argument of a
    // load.
    std::string Write(const std::string& name, const std::string& text) { return dir_.Write(name, text); }
    support::TempDir dir_{"cliplib"};
};

TEST(ClipLibrary, ShippedClipsAllLoadShortAndClean) {
    LogLines log;
    ClipLibrary library;
    ASSERT_TRUE(library.LoadFromFile(RUNNER_CONTENT_DIR "/audio/clips.json"));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
    for (const char* name :
         {"ButtonClick", "Shot", "Hit", "BlockBreak", "Coin", "MoneyCollect", "SuccessJingle", "Fail",
          "GatePassPositive", "GatePassNegative", "DiceRoll", "Upgrade"}) {
        const auto clip = library.Find(name);
        // Stops the test on a missing clip, because the lines below dereference it.
        ASSERT_TRUE(clip) << name;
        EXPECT_EQ(clip->Name(), name);
        EXPECT_GT(clip->LengthSeconds(), 0.01f) << name;
        EXPECT_LT(clip->LengthSeconds(), 1.5f) << name;
        EXPECT_GT(testsupport::Peak(clip->Samples()), 0.05f) << name;
        // An exact zero at the end means the waveform does not jump when playback stops.
        EXPECT_EQ(clip->Samples().back(), 0.f) << name;
    }
    // The list above has twelve names, so the content file holds one further clip that this test
    // loads but does not measure.
    EXPECT_EQ(library.Size(), 13u);
}

TEST(ClipLibrary, BadEntriesAreSkippedAndTheRestLoad) {
    const json doc = json::parse(R"({"clips":[
        {"name":"Good","frequency":440,"duration":0.1},
        {"name":"BadWave","waveform":"organ","frequency":440,"duration":0.1},
        {"frequency":440,"duration":0.1},
        "not an object",
        {"name":"Good","frequency":880,"duration":0.2},
        {"name":"AlsoGood","notes":[{"frequency":"C5","duration":0.1}]},
        {"name":"NoDuration","frequency":440}
    ]})");
    LogLines log;
    ClipLibrary library;
    ASSERT_TRUE(library.LoadFromJson(doc, "test"));
    // The names come back sorted, not in document order, where Good stands first.
    EXPECT_EQ(library.Names(), (std::vector<std::string>{"AlsoGood", "Good"}));
    // The first of two entries with one name wins.
    EXPECT_NEAR(library.Find("Good")->LengthSeconds(), 0.15f, 1e-3f);
    // One error for each refused entry: indexes 1, 2, 3, 4 and 6.
    EXPECT_EQ(log.Count(LogLevel::Error), 5u);
    // The message gives the entry's index as well as its name, since an entry may have no name or
    // may repeat one.
    EXPECT_EQ(log.Count(LogLevel::Error, "clips[1] 'BadWave'"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "clips[4] 'Good'"), 1u);
    EXPECT_EQ(log.Count(LogLevel::Error, "clips[6] 'NoDuration'"), 1u);
    EXPECT_FALSE(library.Find("BadWave"));
}

TEST(ClipLibrary, AClipIsTheSameWhetherTheWorkerOrALookUpMadeIt) {
    const auto document = json::parse(R"({"clips":[{"name":"A","frequency":440,"duration":0.5},
                                                    {"name":"B","frequency":880,"duration":0.5}]})");
    ClipLibrary library;
    ASSERT_TRUE(library.LoadFromJson(document, "t"));
    const auto first = library.Find("B");
    ASSERT_TRUE(first);
    EXPECT_EQ(library.Find("B"), first) << "the same clip, so a device's upload of it stays valid";
    // At least, not exactly: B alone takes four bytes a sample, and A may or may not have been
    // made yet.
    EXPECT_GE(library.SampleBytes(), first->SampleCount() * sizeof(float));
    // Loading again or clearing while the worker may still run stops it first.
    ASSERT_TRUE(library.LoadFromJson(document, "t"));
    library.Clear();
    EXPECT_FALSE(library.Find("A"));
    ASSERT_TRUE(library.LoadFromJson(document, "t"));
    EXPECT_TRUE(library.Find("A"));
}

TEST(ClipLibrary, SampleRateComesFromTheFileOrFallsBack) {
    LogLines log;
    ClipLibrary library;
    ASSERT_TRUE(library.LoadFromJson(
        json::parse(R"({"sampleRate":22050,"clips":[{"name":"A","frequency":440,"duration":0.1}]})"), "t"));
    EXPECT_EQ(library.Find("A")->SampleRate(), 22050);
    ASSERT_TRUE(library.LoadFromJson(
        json::parse(R"({"sampleRate":"fast","clips":[{"name":"A","frequency":440,"duration":0.1}]})"), "t"));
    // A sample rate of the wrong type costs one error and the default rate, but the clip still
    // loads.
    EXPECT_EQ(library.Find("A")->SampleRate(), 44100);
    EXPECT_EQ(log.Count(LogLevel::Error, "sampleRate"), 1u);
}

TEST_F(ClipLibraryFiles, UnreadableDocumentsKeepWhatWasLoaded) {
    LogLines log;
    ClipLibrary library;
    ASSERT_TRUE(library.LoadFromFile(
        Write("ok.json", R"({"clips":[{"name":"Keep","frequency":440,"duration":0.1}]})")));
    // In order: no such file, cut-off JSON, a root that is not an object, no clip list, and a clip
    // list of the wrong type.
    const std::string bad[] = {(dir_ / "missing.json").string(),
                               Write("broken.json", R"({"clips":[{"name":)"), Write("array.json", "[1,2,3]"),
                               Write("noclips.json", R"({"sounds":[]})"),
                               Write("clipsobject.json", R"({"clips":{"A":{}}})")};
    for (const std::string& path : bad) {
        // Empties the capture so that the count below belongs to this path alone.
        log.Clear();
        EXPECT_FALSE(library.LoadFromFile(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << path;
        // The same library goes through the whole loop, so Keep has to survive each failed load in
        // turn.
        EXPECT_TRUE(library.Find("Keep")) << path;
    }
}

}  // namespace
}  // namespace engine
