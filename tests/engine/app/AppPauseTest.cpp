/*
 * Checks that leaving the app stops game time, commits the save and mutes the sound, and that
 * returning undoes the pause. The fixture installs a real preferences file and an audio device
 * into the global services, and tests feed AppPause made-up SDL events or call Begin and End
 * directly. Time, Prefs and PlatformServices are shared by the whole process, so SetUp and
 * TearDown put them into a known state around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/AppPause.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/LogLines.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// SDL window events share one type and carry the actual change in window.event, so both must be
// filled in; app events need the type alone.
SDL_Event WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    return event;
}

SDL_Event AppEvent(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    return event;
}

// A save on disk, so the test can see whether the writes were committed.
class AppPauseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder,
        // and remove_all clears what an earlier run with the same id left.
        dir_ = fs::temp_directory_path() / ("runner-app-pause-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Prefs::Install(PreferencesStore::Open((dir_ / "prefs.db").string()));
        PlatformServices::Install(std::make_unique<AudioDevice>(true));
        Time::Reset();
        Time::SetTimeScale(1.f);
    }
    void TearDown() override {
        // The store is uninstalled before its folder is deleted below.
        Prefs::Install(nullptr);
        PlatformServices::Shutdown();
        Time::SetTimeScale(1.f);
        fs::remove_all(dir_);
    }
    // What another reader of the file finds under `key`: the last commit, folded into the main file
    // or still in the log.
    std::string CommittedValue(const char* key) const {
        // Opens a second connection of its own: SQLite shows it only committed data, so a write
        // still pending in the game's store does not count. A key without a row gives an empty
        // string.
        sqlite3* db = nullptr;
        std::string value;
        if (sqlite3_open_v2((dir_ / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            // Waits up to a second if the file is locked, instead of failing at once.
            sqlite3_busy_timeout(db, 1000);
            sqlite3_stmt* stmt = nullptr;
            sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = ?1", -1, &stmt, nullptr);
            sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_ROW)
                value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            sqlite3_finalize(stmt);
        }
        // Also reached when opening failed, since SQLite can hand out a handle then too, and
        // closing null does nothing.
        sqlite3_close(db);
        return value;
    }

    support::LogLines log_;
    fs::path dir_;
    AppPause pause_;
};

// A way of leaving the app paired with the event that undoes it; the name becomes the test's
// suffix.
struct PauseCase {
    const char* name;
    SDL_Event away;
    SDL_Event back;
};

class AppPauseEventTest : public AppPauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(AppPauseEventTest, StopsTimeSavesAndMutesUntilThePlayerIsBack) {
    // Not full volume, so that restoring the player's setting can be told apart from resetting it
    // to 1.
    PlatformServices::Audio().SetMasterVolume(0.8f);
    // Twenty writes in a row, the last being 19: finding "19" on disk proves that the newest value
    // was committed and not an earlier one.
    for (int i = 0; i < 20; ++i) Prefs::SetInt("LinearLevelIndex", i);

    pause_.HandleEvent(GetParam().away);
    EXPECT_TRUE(pause_.IsPaused());
    EXPECT_EQ(CommittedValue("LinearLevelIndex"), "19") << "the save is committed on the way out";
    EXPECT_EQ(PlatformServices::Audio().MasterVolume(), 0.f);
    const double stoppedAt = Time::GameTime();
    // Time is advanced by hand, as a frame would do it: game time must stand still while real time
    // goes on.
    Time::Advance(0.1f);
    EXPECT_EQ(Time::GameTime(), stoppedAt);
    EXPECT_GT(Time::RealTime(), 0.0);

    pause_.HandleEvent(GetParam().back);
    EXPECT_FALSE(pause_.IsPaused());
    EXPECT_FLOAT_EQ(PlatformServices::Audio().MasterVolume(), 0.8f);
    Time::Advance(0.1f);
    EXPECT_GT(Time::GameTime(), stoppedAt);
}

INSTANTIATE_TEST_SUITE_P(WindowAndPhone, AppPauseEventTest,
                         ::testing::Values(PauseCase{"FocusLost", WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                                                     WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
                                           PauseCase{"Minimised", WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
                                                     WindowEvent(SDL_WINDOWEVENT_RESTORED)},
                                           PauseCase{"Background", AppEvent(SDL_APP_WILLENTERBACKGROUND),
                                                     AppEvent(SDL_APP_DIDENTERFOREGROUND)}),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

// Minimising and losing focus are separate reasons for the same pause. Restoring the window clears
// the first only, so time stays at 0 until focus returns as well.
TEST_F(AppPauseTest, ResumesOnlyWhenEveryReasonIsGone) {
    pause_.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    pause_.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    pause_.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_TRUE(pause_.IsPaused()) << "restored but still without focus";
    EXPECT_EQ(Time::TimeScale(), 0.f);
    pause_.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(pause_.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(AppPauseTest, ResumeKeepsTimeStoppedByAnotherOwner) {
    Time::SetTimeScale(0.f);  // an ad is showing
    // The pause begins with the scale already at 0, so ending it must leave 0 and not write 1.
    pause_.Begin(AppPause::Reason::Background);
    pause_.End(AppPause::Reason::Background);
    EXPECT_EQ(Time::TimeScale(), 0.f) << "the ad, not the pause, lets time run again";
}

TEST_F(AppPauseTest, ComingBackWithoutLeavingChangesNothing) {
    // Half speed is neither paused nor normal, so a return event that wrongly restored a scale of
    // 1 would show up here.
    Time::SetTimeScale(0.5f);
    pause_.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    pause_.HandleEvent(AppEvent(SDL_APP_DIDENTERFOREGROUND));
    EXPECT_FALSE(pause_.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f);
}

}  // namespace
