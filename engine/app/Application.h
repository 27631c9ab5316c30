#pragma once
// The frame loop, windowed or headless: window events -> per-frame hooks (bots feed input here) ->
// input edges -> clock -> scene frame -> services -> draw -> swap. A window's first frame, once
// drawn, logs "First frame drawn N ms after start-up began" (the start-up benchmark waits for it).
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/AppOptions.h"
#include "engine/app/AppPause.h"
#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class InputRecorder;
class InputReplay;
class Renderer;
class ScratchDirectory;
class Window;

class Application {
public:
    explicit Application(AppOptions options);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The running application, if any.
    static Application* Current() { return current_; }

    // Log file, data directory, preferences, randomness, layers, services, window and renderer.
    // False with a message for the user (`Error()`) when the game cannot start.
    bool Initialize();
    const std::string& Error() const { return error_; }

    // The exit code of a replay that parted from its recording.
    static constexpr int ReplayDivergedExitCode = 4;

    // Runs frames until quit is asked, the window closes or --frames is reached; returns the exit code.
    int Run();
    // One frame (tests step the whole application with it).
    void RunFrame();

    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quitRequested_; }

    Scene& scene() { return *scene_; }
    const AppOptions& Options() const { return options_; }
    const std::string& DataDirectory() const { return dataDir_; }
    Window* window() { return window_.get(); }
    Renderer& renderer() { return *renderer_; }
    bool IsHeadless() const { return !window_; }
    uint64_t FramesRun() const { return framesRun_; }
    // Windowed runs pause while the player is away; headless runs never do.
    bool IsPaused() const { return pause_.IsPaused(); }
    bool IsRecordingOrReplaying() const { return replay_ || recorder_; }
    // A line of the game's state: written into a recording, compared with the recorded one in a
    // replay (the first difference is logged and the replay exits with ReplayDivergedExitCode).
    void Checkpoint(std::string_view text);

    // Raised each frame before input edges are taken: the place to feed scripted input.
    Event<> OnBeforeInput;
    // Raised once when the loop ends, before the scene is torn down.
    Event<> OnQuit;

private:
    // Loads --replay: the seed, save and remote values come from the recording. False with error_.
    bool StartReplay();
    // Opens --record once the run's starting point is known. False with error_.
    bool StartRecording(uint64_t seed, const std::string& remotePath);
    void Shutdown();

    AppOptions options_;
    std::string error_;
    std::string dataDir_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<ScratchDirectory> replayDirectory_;
    std::unique_ptr<InputReplay> replay_;
    std::unique_ptr<InputRecorder> recorder_;
    AppPause pause_;
    uint64_t framesRun_ = 0;
    uint64_t lastTicks_ = 0;
    uint64_t startedMicros_ = 0;
    int exitCode_ = 0;
    bool quitRequested_ = false;
    bool initialized_ = false;
    bool shutDown_ = false;

    static inline Application* current_ = nullptr;
};

}  // namespace engine
