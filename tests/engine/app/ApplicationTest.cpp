/*
 * Runs an Application from start to quit, headless and windowed, and checks the frame count, exit
 * code, save and captured picture that come out of it. Tests act inside the loop through handlers
 * on OnBeforeInput and OnQuit, and hold the returned subscription in a local while the loop runs.
 * The preferences store and the debug console are reached through static calls and outlive a
 * single application, so a test that changes them puts them back before it ends. Each test keeps
 * its data in a TempDir of its own.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/DebugConsole.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Window.h"
#include "support/LeakChecker.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// Adds one per Update, so after a run the count should equal the number of frames.
class CountingComponent : public Component {
public:
    int updates = 0;

protected:
    void Update() override { ++updates; }
};

TEST(ApplicationTest, HeadlessRunStopsAfterFramesAndKeepsItsSave) {
    const support::TempDir dataDir("runner-app-frames");
    AppOptions options;
    options.headless = true;
    options.frames = 5;
    options.seed = 7;
    options.dataDir = dataDir.String();
    {
        Application app(options);
        ASSERT_TRUE(app.Initialize()) << app.Error();
        auto* counter = app.scene().CreateGameObject("counter")->AddComponent<CountingComponent>();
        int updatesSeen = 0;
        // The count is copied out while the game quits, so the checks after Run don't depend on
        // the scene still holding the component.
        const auto onQuit = app.OnQuit.Subscribe([&] { updatesSeen = counter->updates; });
        int beforeInput = 0;
        const auto onBeforeInput = app.OnBeforeInput.Subscribe([&] { ++beforeInput; });
        // Set after Initialize, so the value goes into the store the application opened under
        // dataDir.
        Prefs::SetInt("runs", 1);
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FramesRun(), 5u);
        EXPECT_EQ(beforeInput, 5);
        EXPECT_EQ(updatesSeen, 5);
    }
    // The block above has destroyed the application, so the value read here has to come from the
    // file on disk.
    Prefs::Install(PreferencesStore::Open(options.dataDir + "/prefs.db"));
    EXPECT_EQ(Prefs::GetInt("runs"), 1) << "the save must survive the application";
    Prefs::Install(nullptr);
}

TEST(ApplicationTest, QuitRequestEndsTheLoopWithItsCode) {
    const support::TempDir dataDir("runner-app-quit");
    AppOptions options;
    options.headless = true;
    options.dataDir = dataDir.String();
    Application app(options);
    ASSERT_TRUE(app.Initialize()) << app.Error();
    // No frame limit is set in this test, so the request is what ends the loop. FramesRun counts
    // finished frames: at 3 the fourth frame is just starting, it still runs to its end, and the
    // total is 4.
    const auto onBeforeInput = app.OnBeforeInput.Subscribe([&] {
        if (app.FramesRun() == 3) app.RequestQuit(4);
    });
    EXPECT_EQ(app.Run(), 4);
    EXPECT_EQ(app.FramesRun(), 4u);
}

// The window's own event queue reaches the pause: scripted focus events through a real frame.
TEST(ApplicationTest, WindowedRunPausesWhileTheWindowHasNoFocus) {
    if (support::LeakCheckerRuns) GTEST_SKIP() << support::GlDriverLeaks;
    AppOptions options;
    options.width = 64;
    options.height = 64;
    const support::TempDir dataDir("runner-app-focus");
    options.dataDir = dataDir.String();
    support::LogLines log;
    Application app(options);
    ASSERT_TRUE(app.Initialize()) << app.Error();
    app.RunFrame();
    // SDL copies the event into its queue, so the local may go away. The window ID has to be that
    // of the application's own window, and the frame run right after the push is the one that
    // takes the event in.
    const auto push = [&](Uint8 what) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = what;
        event.window.windowID = SDL_GetWindowID(app.window()->NativeWindow());
        SDL_PushEvent(&event);
        app.RunFrame();
    };
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(app.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_FALSE(app.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

// A capture is what the player sees: with the console's panel open, the panel is in the picture.
TEST(ApplicationTest, AScreenshotShowsTheOpenConsole) {
    if (support::LeakCheckerRuns) GTEST_SKIP() << support::GlDriverLeaks;
    const support::TempDir dataDir("runner-app-shot");
    DebugConsole& console = DebugConsole::Instance();
    console.AddAction("Main Controls", "ResetSaveData", [] {});
    console.SetEnabled(true);
    // Both captures use the same size, frame count and data folder and differ in the panel's state
    // and the file name, so a difference in the bytes comes from the panel.
    const auto capture = [&](bool panelOpen) {
        AppOptions options;
        options.width = 320;
        options.height = 320;
        options.frames = 3;
        options.dataDir = dataDir.String();
        options.screenshot = dataDir.String() + (panelOpen ? "/open.png" : "/closed.png");
        Application app(options);
        EXPECT_TRUE(app.Initialize()) << app.Error();
        // Set between Initialize and Run, so the panel has its state before the first of the three
        // frames.
        console.SetPanelVisible(panelOpen);
        EXPECT_EQ(app.Run(), 0);
        std::ifstream in(options.screenshot, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string closed = capture(false);
    const std::string open = capture(true);
    console.SetPanelVisible(false);
    console.SetEnabled(false);
    console.Clear();
    // A file that could not be opened reads as an empty string. Without these two checks, one
    // missing capture would differ from the other and pass the comparison below.
    ASSERT_FALSE(closed.empty());
    ASSERT_FALSE(open.empty());
    EXPECT_NE(open, closed) << "the open console is missing from the capture";
}

TEST(ApplicationTest, UnusableDataDirOnTheCommandLineStopsTheStart) {
    const support::TempDir temp("runner-app-unusable");
    const std::string base = temp.String();
    std::filesystem::create_directories(base);
    const std::string aFile = base + "/save-file";
    std::ofstream(aFile) << "not a folder";
    // Two ways to fail: the path is itself a file, or its parent is one, so no folder can be made
    // there.
    for (const std::string& dataDir : {aFile, aFile + "/below"}) {
        SCOPED_TRACE(dataDir);
        AppOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        support::LogLines log;
        Application app(options);
        EXPECT_FALSE(app.Initialize());
        EXPECT_NE(app.Error().find(dataDir), std::string::npos) << app.Error();
        EXPECT_NE(app.Error().find("--data-dir"), std::string::npos) << app.Error();
        // Run after a failed Initialize has to return at once: no frame limit is set that would
        // end a loop.
        EXPECT_EQ(app.Run(), 2) << "the process ends non-zero";
    }
}

}  // namespace
