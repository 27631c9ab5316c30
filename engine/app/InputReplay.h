#pragma once
// Plays a recording back: each frame gets the recorded frame time, screen, pause and input events,
// and live input (the window's, a bot's taps) is held back. The game's checkpoints are compared
// with the recorded ones in order; the first that differs is logged as where the runs parted.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/app/AppPause.h"
#include "engine/app/InputRecording.h"

namespace engine {

class InputReplay {
public:
    explicit InputReplay(InputRecording recording);
    ~InputReplay();
    InputReplay(const InputReplay&) = delete;
    InputReplay& operator=(const InputReplay&) = delete;

    const InputRecording& Recording() const { return recording_; }

    // The screen and the pause of `frame`, where the window's events would have set them.
    void FrameStarted(uint64_t frame, AppPause& pause);
    // Queues the events `frame` saw.
    void InjectInput(uint64_t frame);
    // The real seconds `frame` took; `fallback` before the first recorded one.
    float FrameDelta(uint64_t frame, float fallback);
    void Checkpoint(uint64_t frame, std::string_view text);
    bool Ended(uint64_t framesRun) const { return framesRun >= recording_.endFrame; }
    // Logs how the run compared; false when it parted from the recording or stopped short of its
    // checkpoints.
    bool Finish(uint64_t framesRun);
    bool Diverged() const { return diverged_; }

private:
    InputRecording recording_;
    size_t nextInput_ = 0;
    size_t nextDelta_ = 0;
    size_t nextScreen_ = 0;
    size_t nextSafeArea_ = 0;
    size_t nextPause_ = 0;
    size_t nextCheckpoint_ = 0;
    float delta_ = 0.f;
    bool hasDelta_ = false;
    bool diverged_ = false;
};

}  // namespace engine
