/*
 * Feeds a recorded run back into Input and AppPause, frame by frame. Each recorded list has its
 * own cursor that only moves forward, so the lists must be in ascending frame order and callers
 * must pass frame numbers that never go down. An entry is taken once its frame is reached or
 * passed, so entries of a skipped frame arrive late instead of being lost. Checkpoints have a
 * cursor too, and the first mismatch sets diverged_, which stays set and decides what Finish
 * returns.
 */
#include "engine/app/InputReplay.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

InputReplay::InputReplay(InputRecording recording) : recording_(std::move(recording)) {
    // Only the recorded events play: a bot's own taps were recorded with the run.
    Input::SetPushTap([](const InputEvent&) { return false; });
}

InputReplay::~InputReplay() {
    // The hook is set through a static function, so it would stay in place after the replay is
    // gone.
    Input::SetPushTap(nullptr);
}

void InputReplay::FrameStarted(uint64_t frame, AppPause& pause) {
    const auto& screens = recording_.screens;
    for (; nextScreen_ < screens.size() && screens[nextScreen_].frame <= frame; ++nextScreen_) {
        const InputRecording::Screen& s = screens[nextScreen_].value;
        Input::SetScreen(s.width, s.height, s.dpi);
    }
    const auto& areas = recording_.safeAreas;
    for (; nextSafeArea_ < areas.size() && areas[nextSafeArea_].frame <= frame; ++nextSafeArea_)
        Input::SetSafeArea(areas[nextSafeArea_].value);
    const auto& pauses = recording_.pauses;
    for (; nextPause_ < pauses.size() && pauses[nextPause_].frame <= frame; ++nextPause_) {
        if (pauses[nextPause_].value) {
            pause.Begin(AppPause::Reason::FocusLost);
        } else {
            pause.End(AppPause::Reason::FocusLost);
        }
    }
}

void InputReplay::InjectInput(uint64_t frame) {
    const auto& inputs = recording_.inputs;
    for (; nextInput_ < inputs.size() && inputs[nextInput_].frame <= frame; ++nextInput_)
        Input::Inject(inputs[nextInput_].value);
}

float InputReplay::FrameDelta(uint64_t frame, float fallback) {
    const auto& deltas = recording_.deltas;
    // Only changes are listed, so the last value is held: entries 0.016 at frame 0 and 0.033 at
    // frame 5 give 0.016 for frames 0 to 4 and 0.033 from 5 on.
    for (; nextDelta_ < deltas.size() && deltas[nextDelta_].frame <= frame; ++nextDelta_) {
        delta_ = deltas[nextDelta_].value;
        hasDelta_ = true;
    }
    return hasDelta_ ? delta_ : fallback;
}

void InputReplay::Checkpoint(uint64_t frame, std::string_view text) {
    // Once the runs have parted, later checkpoints are neither compared nor logged.
    if (diverged_) return;
    const auto& checkpoints = recording_.checkpoints;
    if (nextCheckpoint_ >= checkpoints.size()) {
        diverged_ = true;
        LogError("Replay parted from the recording at frame ", frame, ": it reached \"", text,
                 "\", which the recording never did");
        return;
    }
    const auto& expected = checkpoints[nextCheckpoint_++];
    // Text and frame must both match: the right checkpoint one frame late also counts as parting.
    if (expected.value == text && expected.frame == frame) return;
    diverged_ = true;
    LogError("Replay parted from the recording: at frame ", expected.frame, " it had \"", expected.value,
             "\", this run has \"", text, "\" at frame ", frame);
}

bool InputReplay::Finish(uint64_t framesRun) {
    // With 10 checkpoints recorded and 8 reached, the cursor is 8 and the ninth is logged as
    // missed.
    if (!diverged_ && nextCheckpoint_ < recording_.checkpoints.size()) {
        diverged_ = true;
        const auto& missed = recording_.checkpoints[nextCheckpoint_];
        LogError("Replay stopped at frame ", framesRun, " before the recording's \"", missed.value,
                 "\" at frame ", missed.frame);
    }
    if (!diverged_)
        LogInfo("Replay matched the recording: ", recording_.checkpoints.size(), " checkpoints in ",
                framesRun, " frames");
    return !diverged_;
}

}  // namespace engine
