// Recording and replay through the application's frame loop, without the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/ContentFingerprint.h"
#include "engine/app/InputReplay.h"
#include "engine/core/Format.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// What a frame's game code saw of the pointer.
class PointerLog : public Component {
public:
    // One entry per Update, so two runs compare equal only if they have the same number of frames
    // and saw the same in each.
    std::vector<std::string> frames;
    float tapX = 0.f;

protected:
    void Update() override {
        // Pushed inside a frame: the next frame's input.
        if (Time::FrameCount() == 12) ScriptedInput::Tap({tapX, 50.f});
        const Vec2 p = Input::PointerPosition();
        // The real time is part of the entry, so a replay has to reproduce the clock as well as
        // the pointer.
        frames.push_back(Concat(Input::GetPointerDown(), Input::GetPointer(), Input::GetPointerUp(), " ", p.x,
                                ",", p.y, " t=", Time::RealTime()));
    }
};

// A finger script keyed by frame: press, drag, release, and a tap pushed from inside a frame.
void Script(Application& app, float xShift) {
    // Counts finished frames. With no shift the finger goes down at x = 100 on frame 3, moves from
    // 140 on frame 4 to 180 on frame 8, rests on frame 9 and lifts on frame 10.
    const uint64_t frame = app.FramesRun();
    if (frame == 3) ScriptedInput::Press({100.f + xShift, 200.f});
    if (frame >= 4 && frame <= 8) ScriptedInput::Move({100.f + xShift + 10.f * float(frame), 200.f});
    if (frame == 10) ScriptedInput::Release();
}

// What is kept of a run once its application is gone.
struct Played {
    int exitCode = 0;
    std::vector<std::string> frames;
    int coins = 0;
};

// Runs one application from start to end and returns what it saw. The during hook is called each
// frame after the finger script and ahead of the input, so it can act on the running application.
Played Play(AppOptions options, float xShift, const std::function<void(Application&)>& during = {}) {
    Played played;
    Application app(options);
    EXPECT_TRUE(app.Initialize()) << app.Error();
    auto* log = app.scene().CreateGameObject("log")->AddComponent<PointerLog>();
    log->tapX = 300.f + xShift;
    const auto script = app.OnBeforeInput.Subscribe([&] {
        Script(app, xShift);
        if (during) during(app);
    });
    // The component belongs to the scene, so its entries are copied out when the game quits.
    const auto quit = app.OnQuit.Subscribe([&] { played.frames = log->frames; });
    // Read after Initialize and before the first frame, so this is the value the run started from,
    // whatever the during hook writes later.
    played.coins = Prefs::GetInt("coins");
    played.exitCode = app.Run();
    return played;
}

// Input and Prefs are static state shared by the tests, so the fixture clears Input before and
// after each one.
class InputReplayTest : public testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override {
        Input::Reset();
        // Lets go of the store while dataDir still exists: the fixture's members are destroyed
        // after TearDown.
        Prefs::Install(nullptr);
    }

    AppOptions RecordOptions(int frames = 16) const {
        AppOptions options;
        options.headless = true;
        options.frames = frames;
        options.seed = 11;
        options.dataDir = dataDir.String();
        options.record = recording;
        return options;
    }
    // Names just the recording. Seed, frame count and save folder are left unset, so a replay that
    // ends by itself and starts with the right coins has taken them from the file.
    AppOptions ReplayOptions() const {
        AppOptions options;
        options.replay = recording;
        return options;
    }
    std::string ReadRecording() const {
        std::ifstream in(recording);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    support::LogLines log;
    support::TempDir dataDir{"runner-replay-test"};
    // Built from dataDir, so it must stay declared after it.
    std::string recording = (dataDir / "run.rec").string();
};

TEST_F(InputReplayTest, ReplaySeesTheRecordedInputFrameByFrameAndNotTheLive) {
    // Puts 12 coins into the player's save before the recording. The store is then uninstalled, so
    // the application opens the file itself.
    Prefs::Install(PreferencesStore::Open(dataDir.String() + "/prefs.db"));
    Prefs::SetInt("coins", 12);
    Prefs::Install(nullptr);
    const Played recorded = Play(RecordOptions(), 0.f);
    ASSERT_EQ(recorded.exitCode, 0);
    Input::Reset();  // as a new process would find it

    // The live script presses elsewhere: a replay that let it through would see other positions.
    std::string replayFolder;
    // Each replayed frame also writes 99 coins. The 12 read from the player's save at the end
    // shows that the write went elsewhere.
    const Played replayed = Play(ReplayOptions(), 55.f, [&](Application& app) {
        replayFolder = app.DataDirectory();
        Prefs::SetInt("coins", 99);
    });
    EXPECT_EQ(replayed.exitCode, 0) << log.Text(LogLevel::Error);
    EXPECT_EQ(replayed.frames, recorded.frames);
    EXPECT_EQ(replayed.coins, 12) << "the replay starts from the recorded save";
    EXPECT_NE(replayFolder, dataDir.String()) << "a replay never writes the player's save";
    // Play has returned, so the application that owned the folder is already destroyed.
    EXPECT_FALSE(std::filesystem::exists(replayFolder)) << "the replay's own folder goes with it";
    Prefs::Install(PreferencesStore::Open(dataDir.String() + "/prefs.db"));
    EXPECT_EQ(Prefs::GetInt("coins"), 12);
}

TEST_F(InputReplayTest, ReplayThatPartsFromItsRecordingFails) {
    // Makes a hook that reports the text once, when five frames are finished. The text is captured
    // by value because the hook outlives the call that made it.
    const auto checkpoint = [](std::string text) {
        return [text](Application& app) {
            if (app.FramesRun() == 5) app.Checkpoint(text);
        };
    };
    ASSERT_EQ(Play(RecordOptions(), 0.f, checkpoint("coins 1")).exitCode, 0);
    // The same text at the same frame has to pass first; otherwise the failures below would prove
    // nothing. These replays set no record option, so they share one recording.
    EXPECT_EQ(Play(ReplayOptions(), 0.f, checkpoint("coins 1")).exitCode, 0) << log.Text(LogLevel::Error);

    EXPECT_EQ(Play(ReplayOptions(), 0.f, checkpoint("coins 2")).exitCode,
              Application::ReplayDivergedExitCode);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "at frame 5 it had \"coins 1\", this run has \"coins 2\""))
        << log.Text(LogLevel::Error);

    EXPECT_EQ(Play(ReplayOptions(), 0.f).exitCode, Application::ReplayDivergedExitCode)
        << "a replay that never reaches a recorded checkpoint has not matched";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "before the recording's \"coins 1\" at frame 5"));
}

TEST_F(InputReplayTest, RecordingThatCannotBePlayedIsRefusedWithTheReason) {
    ASSERT_EQ(Play(RecordOptions(3), 0.f).exitCode, 0);
    std::string text = ReadRecording();
    const std::string content = ContentFingerprint::OfGameContent();
    // Must hold before the replacement below: with the fingerprint not found, replace would get
    // npos as its position and throw.
    ASSERT_NE(text.find("content " + content), std::string::npos);
    // Replaces the fingerprint in text itself and copies the result, so the file stays well formed
    // and differs in that value alone.
    const std::string otherContent = text.replace(text.find(content), content.size(), "ffffffffffffffff");

    struct Case {
        const char* what;
        std::string file;  // written as the recording; empty: none
        const char* error;
    };
    const Case cases[] = {
        {"missing", "", "cannot be opened"},
        {"other content", otherContent, "was made with other game content (fingerprint ffffffffffffffff"},
        {"damaged", "runner-input-recording 1\nseed x\n", "line 2: seed expects a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the file of the previous case, or the "missing" case would find the recording
        // made above. Removing a file that isn't there is no error.
        std::filesystem::remove(recording);
        if (!c.file.empty()) std::ofstream(recording) << c.file;
        Application app(ReplayOptions());
        EXPECT_FALSE(app.Initialize());
        EXPECT_NE(app.Error().find(c.error), std::string::npos) << app.Error();
        EXPECT_NE(app.Error().find(recording), std::string::npos) << "names the file: " << app.Error();
    }
}

TEST_F(InputReplayTest, RecordingToAFileThatCannotBeWrittenStopsTheStart) {
    AppOptions options = RecordOptions();
    // The parent folder doesn't exist, so the file can't be created. Initialize has to report
    // this, before a whole run is played and lost.
    options.record = (dataDir / "no-such-folder" / "run.rec").string();
    Application app(options);
    EXPECT_FALSE(app.Initialize());
    EXPECT_NE(app.Error().find("cannot be written"), std::string::npos) << app.Error();
}

}  // namespace
