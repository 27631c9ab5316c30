// Recorded runs played back: the same input gives the same game, level for level.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "GameRun.h"
#include "engine/app/ContentFingerprint.h"
#include "engine/app/InputRecording.h"
#include "game/player/MainPlayerController.h"
#include "game/runner/RunnerFollowerBase.h"
#include "support/LeakChecker.h"

namespace playtest {
namespace {

// The checked-in recording; tools/record-replay-fixture.sh makes it again after content changes.
const std::string CheckedInRecording = RUNNER_TEST_DATA_DIR "/replay/three-levels.rec";

// The hashes keep the order in which the levels finished, so comparing two of these lists checks
// their number and order as well as their values.
std::vector<std::string> LevelHashes(const GameRun& run) {
    std::vector<std::string> hashes;
    for (const GameMain::LevelRecord& record : run.game.FinishedLevels()) hashes.push_back(record.stateHash);
    return hashes;
}

// The "level N hash H" checkpoints of a recording, as hashes.
std::vector<std::string> RecordedLevelHashes(const engine::InputRecording& recording) {
    // Checkpoints of other kinds are skipped. The hash is whatever follows the last space: "level
    // 2 hash ab12" gives "ab12".
    std::vector<std::string> hashes;
    for (const auto& checkpoint : recording.checkpoints)
        if (checkpoint.value.starts_with("level "))
            hashes.push_back(checkpoint.value.substr(checkpoint.value.rfind(' ') + 1));
    return hashes;
}

// Only the path is set. Seed, data directory and frame count of the recorded run are not repeated
// here, so a caller cannot make them disagree with the recording.
engine::AppOptions ReplayOptions(const std::string& path) {
    engine::AppOptions options;
    options.replay = path;
    return options;
}

// The defaults describe a failed start: -1 and an empty list match neither the exit code 0 nor the
// three hashes that the tests expect.
struct Replayed {
    int exitCode = -1;
    std::vector<std::string> hashes;
};

Replayed Replay(const std::string& path) {
    GameRun run(ReplayOptions(path));
    // GameRun has already reported why the start failed, so the defaults are returned without
    // another message.
    if (!run.ok) return {};
    testing::internal::CaptureStdout();
    Replayed replayed;
    replayed.exitCode = run.app.Run();
    const std::string printed = testing::internal::GetCapturedStdout();
    replayed.hashes = LevelHashes(run);
    for (const std::string& hash : replayed.hashes)
        EXPECT_NE(printed.find(" hash=" + hash), std::string::npos) << "the level line shows the hash\n"
                                                                    << printed;
    return replayed;
}

TEST(ReplayTest, RecordedBotRunReplaysToTheSameHashesEveryTime) {
    const support::TempDir dataDir("runner-play-record");
    engine::AppOptions options = AutoplayOptions(dataDir.String(), 3);
    options.record = (dataDir / "three-levels.rec").string();
    std::vector<std::string> recorded;
    {
        // The block ends the recording game before the first replay starts. The file lies in the
        // temporary directory, which outlives both.
        GameRun run(options);
        ASSERT_TRUE(run.ok);
        testing::internal::CaptureStdout();
        ASSERT_EQ(run.app.Run(), 0);
        testing::internal::GetCapturedStdout();
        recorded = LevelHashes(run);
    }
    ASSERT_EQ(recorded.size(), 3u);
    // Hashes that never changed would make the comparisons below pass for any replay, so two
    // levels have to differ first.
    EXPECT_NE(recorded[0], recorded[1]) << "each level leaves another state";

    // The second pass would show whether the first replay left something behind that changes the
    // next one.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE("replay " + std::to_string(pass + 1));
        const Replayed replayed = Replay(options.record);
        EXPECT_EQ(replayed.exitCode, 0);
        EXPECT_EQ(replayed.hashes, recorded);
    }
}

// Others change levels and tunables all the time; the checked-in file then has to be refused as
// made with other content, never half played.
TEST(ReplayTest, CheckedInRecordingReplaysToItsHashesOrIsRefusedWhenStale) {
    engine::InputRecording recording;
    std::string error;
    ASSERT_TRUE(engine::InputRecording::Load(CheckedInRecording, recording, error)) << error;
    if (recording.content != engine::ContentFingerprint::OfGameContent()) {
        // A bare application is used because GameRun treats a failed Initialize as a test failure,
        // while here the refusal is the expected result.
        engine::Application app(ReplayOptions(CheckedInRecording));
        EXPECT_FALSE(app.Initialize());
        EXPECT_NE(app.Error().find("other game content"), std::string::npos) << app.Error();
        std::printf("note: %s is stale; run tools/record-replay-fixture.sh\n", CheckedInRecording.c_str());
        return;
    }
    const std::vector<std::string> expected = RecordedLevelHashes(recording);
    // Without this check, a recording holding no level checkpoints would match a replay that
    // finished no level.
    ASSERT_EQ(expected.size(), 3u);
    const Replayed replayed = Replay(CheckedInRecording);
    EXPECT_EQ(replayed.exitCode, 0) << "the game plays differently now: run tools/record-replay-fixture.sh";
    EXPECT_EQ(replayed.hashes, expected);
}

// Positions are fractions of the window, from 0 to 1. The fixed ids make down, motion and up
// belong to one finger. SDL copies the event into its queue, so the local may go out of scope; the
// game sees it when a later frame runs.
void PushFinger(Uint32 type, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// A player's fingers come through the window's events, with frames as long as the machine made
// them; the headless replay must land in the same state.
TEST(ReplayTest, WindowedRunWithFingerDragsReplaysHeadless) {
    if (support::LeakCheckerRuns) GTEST_SKIP() << support::GlDriverLeaks;
    const support::TempDir dataDir("runner-play-record-windowed");
    engine::AppOptions options = Options(dataDir.String(), false);
    options.width = 270;
    options.height = 480;
    options.record = (dataDir / "windowed.rec").string();
    // Declared outside the block because it is checked after the windowed game is gone.
    float widestOffset = 0.f;
    {
        GameRun run(options);
        ASSERT_TRUE(run.ok);
        ASSERT_TRUE(run.Until(GameState::Menu, 600));
        // A tap on the world starts the run.
        PushFinger(SDL_FINGERDOWN, 0.5f, 0.5f);
        run.Frames(2);
        PushFinger(SDL_FINGERUP, 0.5f, 0.5f);
        ASSERT_TRUE(run.Until(GameState::Gameplay, 30));
        // The first finger was lifted to start the run, so steering needs a new touch, here lower
        // on the screen.
        PushFinger(SDL_FINGERDOWN, 0.5f, 0.8f);
        run.Frames(2);
        // Left, then right across the screen.
        for (int i = 0; i < 120; ++i) {
            // The sine swings x around the middle: about 0.8 near i = 31 and about 0.2 near i =
            // 94. One motion event is sent per frame.
            const float x = 0.5f + 0.3f * std::sin(static_cast<float>(i) / 20.f);
            PushFinger(SDL_FINGERMOTION, x, 0.8f);
            run.Frames(1);
            const RunnerFollowerBase* follower = run.Gameplay().MainPlayerController()->runnerFollower.Get();
            // The absolute value counts a move to either side, and the maximum keeps it after the
            // finger has come back.
            widestOffset = std::max(widestOffset, std::fabs(follower->ActiveRoadOffset()));
        }
        PushFinger(SDL_FINGERUP, 0.5f, 0.8f);
        run.Frames(20);
        // The quit is requested before Run, so Run does not play on to the end of the level.
        run.app.RequestQuit(0);
        EXPECT_EQ(run.app.Run(), 0) << "ends the recording as the game quits";
    }
    EXPECT_GT(widestOffset, 0.2f) << "the drags steered the player";

    GameRun replay(ReplayOptions(options.record));
    ASSERT_TRUE(replay.ok);
    // No level hashes are compared here, as the recording may stop before a level is finished. The
    // exit code alone tells whether the replay stayed with the recording.
    EXPECT_EQ(replay.app.Run(), 0) << "the replay parted from the windowed run";
}

}  // namespace
}  // namespace playtest
