/*
 * Starts the engine's parts in dependency order, steps them one frame at a time and takes them
 * down again. Initialize fixes the starting point of a run (data folder, preferences, seed, remote
 * values) before it builds the renderer and the scene; a replay swaps that starting point for the
 * recorded one, and a recording writes it down. RunFrame then passes the frame number framesRun_
 * to the replay and the recorder at set moments, so both meet pause, input and frame time in the
 * same order. Shutdown needs a completed Initialize and does its work once.
 */
#include "engine/app/Application.h"

#include <malloc.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/app/ContentFingerprint.h"
#include "engine/app/Display.h"
#include "engine/app/InputRecorder.h"
#include "engine/app/InputReplay.h"
#include "engine/app/MemoryReport.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/platform/AnalyticsService.h"
#include "engine/platform/DebugConsole.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RemoteConfigService.h"
#include "engine/platform/StoreReview.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/ScratchDirectory.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// Microseconds on a clock that never goes back, so the unsigned differences taken from it cannot
// wrap. Only differences mean anything; it is not the time of day.
uint64_t NowMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

}  // namespace

Application::Application(AppOptions options) : options_(std::move(options)) {
    current_ = this;
}

Application::~Application() {
    Shutdown();
    // A later Application may have taken current_ over, and its pointer must survive.
    if (current_ == this) current_ = nullptr;
}

bool Application::Initialize() {
    startedMicros_ = NowMicros();
    // glibc gives each allocating thread a heap of its own, up to eight per core; the driver's, the
    // sound mixer's and the save writer's threads allocate little and share two.
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 2);
    // Fixed, not raised by glibc after each large block freed: the driver's large short-lived
    // blocks (shader compiles, a frame's vertices) then go back to the system instead of
    // staying in a heap that is no longer trimmed. Headless has no driver, and the fixed
    // threshold would map and unmap each large block of loading afresh.
    if (!options_.headless) mallopt(M_TRIM_THRESHOLD, 128 * 1024);
#endif
    // Has to come first: it rewrites options_ (data folder, seed, autoplay, headless, remote
    // values), and the lines below read them.
    if (!options_.replay.empty() && !StartReplay()) return false;
    dataDir_ = options_.dataDir.empty() ? DefaultDataDirectory(options_.appName) : options_.dataDir;
    const bool dataDirUsable = EnsureDirectory(dataDir_);
    if (!dataDirUsable && !options_.dataDir.empty()) {
        // A folder the player named would silently lose the progress: stop instead.
        error_ =
            Concat("The data folder ", dataDir_,
                   " given with --data-dir cannot be created or is not a folder; give a writable folder.");
        return false;
    }
    if (!dataDirUsable) {
        LogError("Data directory ", dataDir_, " cannot be created; progress will not be saved this run");
    } else if (!Log::OpenFile(dataDir_ + "/game.log")) {
        LogWarning("Cannot write the log file in ", dataDir_);
    }
    Prefs::Install(PreferencesStore::Open(Concat(dataDir_, "/", PreferencesFileName)));
    if (replay_) Prefs::Store().SetEntries(replay_->Recording().save);

    const uint64_t seed = options_.seed.value_or(NowMicros());
    Random::Global().Seed(seed);
    // What the bot seeds itself from, too: the seed a recording keeps replays all of it.
    options_.seed = seed;
    LogInfo("Random seed ", seed);

    LayerCollisionMatrix::LoadProjectFile(std::string(RUNNER_CONTENT_DIR) + "/physics/layers.json");

    auto remote = std::make_unique<RemoteConfigService>();
    const std::string remotePath =
        options_.remoteConfig.empty() ? dataDir_ + "/remote-config.json" : options_.remoteConfig;
    remote->Load(remotePath);
    PlatformServices::Install(std::move(remote));
    // Not earlier: the header needs the seed, the preference entries and the path of the remote
    // values, all settled by now.
    if (!options_.record.empty() && !StartRecording(seed, remotePath)) return false;

    auto analytics = std::make_unique<AnalyticsService>();
    if (!analytics->Open(dataDir_ + "/analytics.jsonl")) LogWarning("Analytics will be kept in memory only");
    PlatformServices::Install(std::move(analytics));

    PlatformServices::Install(std::make_unique<AudioDevice>(options_.headless));
    auto clips = std::make_unique<ClipLibrary>();
    clips->LoadFromFile(std::string(RUNNER_CONTENT_DIR) + "/audio/clips.json");
    PlatformServices::Install(std::move(clips));

    if (options_.headless) {
        renderer_ = std::make_unique<NullRenderer>();
        ScriptedInput::SetScreen(options_.width, options_.height, Input::DefaultDpi);
    } else {
        WindowSettings settings;
        settings.title = options_.appName;
        settings.width = options_.width;
        settings.height = options_.height;
        std::string why;
        window_ = Window::Create(settings, &why);
        if (!window_) {
            error_ = Concat("Cannot open a window (", why, "). Run with --headless to play without one.");
            return false;
        }
        renderer_ = GlRenderer::Create(*window_);
        if (!renderer_) {
            error_ =
                "The graphics driver lacks OpenGL 3.3 core support. Run with --headless to play without it.";
            return false;
        }
        PlatformServices::Haptic().OpenDevice();
        DebugConsole& console = DebugConsole::Instance();
        console.AttachWindow(window_->NativeWindow(), window_->GlContext());
        // The pause sees every event passed to the hook, even one the console claims; the hook's
        // answer is the console's alone.
        window_->eventHook = [this](const SDL_Event& event) {
            pause_.HandleEvent(event);
            return DebugConsole::Instance().HandleEvent(event);
        };
    }

    Time::Reset();
    scene_ = std::make_unique<Scene>();
    Scene::SetActive(scene_.get());
    // Read at the end, so that the time spent in Initialize does not land in the first frame's dt.
    lastTicks_ = NowMicros();
    // Shutdown dereferences scene_, so the flag is set only once the scene exists.
    initialized_ = true;
    return true;
}

bool Application::StartReplay() {
    InputRecording recording;
    std::string why;
    if (!InputRecording::Load(options_.replay, recording, why)) {
        error_ = Concat("Cannot replay ", options_.replay, ": ", why);
        return false;
    }
    if (const std::string content = ContentFingerprint::OfGameContent(); recording.content != content) {
        error_ = Concat("The recording ", options_.replay, " was made with other game content (fingerprint ",
                        recording.content, ", this build has ", content,
                        ") and cannot be replayed; record it again with this build.");
        return false;
    }
    if (!recording.complete)
        LogWarning("The recording ", options_.replay, " has no end line (its run did not finish); replaying ",
                   recording.endFrame, " frames");
    replayDirectory_ = std::make_unique<ScratchDirectory>("runner-replay");
    if (replayDirectory_->Path().empty()) {
        error_ = "A replay plays in a temporary folder of its own, and none could be made.";
        return false;
    }
    // Initialize takes its data folder from here, so the log, preferences and analytics of a
    // replay go to the temporary folder and not to the player's.
    options_.dataDir = replayDirectory_->Path();
    options_.seed = recording.seed;
    options_.autoplay = recording.autoplay;
    options_.headless = true;
    // The recorded values go through a file because Initialize loads them by path. The temporary
    // stream closes at the end of the statement, so the file is complete by then.
    if (!recording.remoteConfig.empty()) {
        options_.remoteConfig = options_.dataDir + "/remote-config.json";
        std::ofstream(options_.remoteConfig, std::ios::binary) << recording.remoteConfig;
    }
    LogInfo("Replaying ", options_.replay, " (", recording.endFrame, " frames)");
    replay_ = std::make_unique<InputReplay>(std::move(recording));
    return true;
}

bool Application::StartRecording(uint64_t seed, const std::string& remotePath) {
    InputRecording header;
    header.seed = seed;
    header.content = ContentFingerprint::OfGameContent();
    header.autoplay = options_.autoplay;
    header.save = Prefs::Store().Entries();
    if (std::ifstream in(remotePath, std::ios::binary); in) {
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // As the service read it: a file that is not a JSON object gives no remote values at all.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        // dump() without an indent gives one line, which the line-based recording needs. A missing
        // file leaves the field empty, and the header then has no remote-config line.
        if (doc.is_object()) header.remoteConfig = doc.dump();
    }
    recorder_ = InputRecorder::Start(options_.record, header, error_);
    return recorder_ != nullptr;
}

void Application::Checkpoint(std::string_view text) {
    // During the scene's tick framesRun_ is the current frame's index, counted from 0; in OnQuit
    // it is the number of frames run.
    if (recorder_) recorder_->Checkpoint(framesRun_, text);
    if (replay_) replay_->Checkpoint(framesRun_, text);
}

void Application::RequestQuit(int exitCode) {
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Application::RunFrame() {
    if (window_) {
        window_->PollEvents();
        if (window_->CloseRequested()) RequestQuit(0);
        window_->SetCursorVisible(Input::IsSystemCursorVisible());
    }
    if (replay_) replay_->FrameStarted(framesRun_, pause_);
    if (recorder_) recorder_->FrameStarted(framesRun_, pause_.IsPaused());
    OnBeforeInput.Raise();
    // Recorded events must be queued before BeginFrame takes the frame's input. InputTaken follows
    // it, so an event pushed later in frame 10 is recorded for frame 11, the first one that can
    // see it.
    if (replay_) replay_->InjectInput(framesRun_);
    Input::BeginFrame();
    if (recorder_) recorder_->InputTaken(framesRun_);
    DebugConsole::Instance().Update();

    float dt = options_.fixedStep;
    if (window_ && options_.windowFollowsClock) {
        // The time since the last reading becomes the step: 16,667 microseconds give about 0.0167
        // s. Otherwise the step stays at fixedStep.
        const uint64_t now = NowMicros();
        dt = static_cast<float>((now - lastTicks_) * 1e-6);
        lastTicks_ = now;
    }
    // The recorded step replaces the measured one before the recorder notes it and Time advances,
    // so all of them use the same dt.
    if (replay_) dt = replay_->FrameDelta(framesRun_, dt);
    if (recorder_) recorder_->FrameDelta(framesRun_, dt);
    Time::Advance(dt);
    scene_->Tick();
    PlatformServices::Review().Update();

    renderer_->BeginFrame();
    renderer_->Render(*scene_);
    ++framesRun_;
    // framesRun_ has just been raised, so it is a count here: with frames at 3, the frame of index
    // 2 gives 3 >= 3 and is the last. A negative value means no limit; 0 still runs one frame.
    const bool lastFrame = options_.frames >= 0 && framesRun_ >= static_cast<uint64_t>(options_.frames);
    renderer_->EndFrame();
    if (window_) DebugConsole::Instance().Draw();
    // After the console's overlay, so that a capture shows the frame as the player sees it.
    if (lastFrame && !options_.screenshot.empty()) {
        if (!renderer_->CaptureScreenshot(options_.screenshot)) exitCode_ = 1;
    }
    if (window_) {
        window_->Swap();
        if (framesRun_ == 1) {
            // A swap may only queue the frame; the start-up time counts until it is on screen.
            renderer_->WaitUntilDrawn();
            LogInfo("First frame drawn ", (NowMicros() - startedMicros_) / 1000, " ms after start-up began");
        }
        if (!window_->VsyncActive() && Display::TargetFrameRate() > 0) {
            // Without vsync, hold the frame to the target rate.
            const double frameSeconds = 1.0 / Display::TargetFrameRate();
            // At a target of 60 a frame has about 16.7 ms; if 5 ms are gone, the thread sleeps the
            // other 11.7. lastTicks_ is not read again afterwards, so the sleep is part of the
            // next measured dt.
            const double spent = (NowMicros() - lastTicks_) * 1e-6;
            if (spent < frameSeconds)
                std::this_thread::sleep_for(std::chrono::duration<double>(frameSeconds - spent));
        }
    }
    Input::EndFrame();
    // Passes the present code on, so that a failed screenshot's 1 is not overwritten with 0.
    if (lastFrame || (replay_ && replay_->Ended(framesRun_))) RequestQuit(exitCode_);
}

int Application::Run() {
    if (!initialized_ && !Initialize()) {
        LogError(error_);
        return 2;
    }
    while (!quitRequested_) RunFrame();
    // Must run before exitCode_ is read: a replay that parted from its recording sets the code in
    // there.
    Shutdown();
    return exitCode_;
}

void Application::Shutdown() {
    if (shutDown_ || !initialized_) return;
    shutDown_ = true;
    // The game's last checkpoint comes from its quit handler.
    OnQuit.Raise();
    if (recorder_) {
        recorder_->Finish(framesRun_);
        recorder_.reset();
    }
    if (replay_ && !replay_->Finish(framesRun_)) exitCode_ = ReplayDivergedExitCode;
    scene_->NotifyApplicationQuit();
    // Follows the quit notification, so that preferences set by the scene's quit handlers are
    // included.
    Prefs::Checkpoint();
    // While the scene still holds everything it drew.
    if (options_.memoryReport) {
        std::fputs((MemoryReportLine() + "\n").c_str(), stdout);
        if (window_) std::fputs((MemoryGoalLine() + "\n").c_str(), stdout);
        std::fflush(stdout);
    }
    // Users go before what they use: first the scene, then the console lets go of the window and
    // its GL context, then the renderer, then the window. The log closes last, so the steps above
    // can still write to it.
    scene_.reset();
    if (window_) DebugConsole::Instance().DetachWindow();
    renderer_.reset();
    window_.reset();
    PlatformServices::Shutdown();
    Log::CloseFile();
}

}  // namespace engine
