/*
 * Turns a running game into a text log of changes. Screen, safe area, pause and frame time are
 * written only when they differ from the last value written, while input events and checkpoints
 * are written as they come. The frame loop calls FrameStarted, InputTaken and FrameDelta in that
 * order within a frame, and Finish once at the end.
 */
#include "engine/app/InputRecorder.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine {

std::unique_ptr<InputRecorder> InputRecorder::Start(const std::string& path, const InputRecording& header,
                                                    std::string& error) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = Concat("The recording file ", path, " cannot be written; give a path in a writable folder.");
        return nullptr;
    }
    std::unique_ptr<InputRecorder> recorder(new InputRecorder(path, std::move(out)));
    recorder->Write(InputRecording::HeaderText(header));
    // The tap keeps a raw pointer to the recorder, so the destructor must remove it before the
    // recorder is gone.
    Input::SetPushTap([r = recorder.get()](const InputEvent& event) {
        r->Write(InputRecording::InputLine(r->inputFrame_, event));
        return true;
    });
    LogInfo("Recording this run to ", path);
    return recorder;
}

InputRecorder::InputRecorder(std::string path, std::ofstream out)
    : path_(std::move(path)), out_(std::move(out)) {}

InputRecorder::~InputRecorder() {
    Input::SetPushTap(nullptr);
}

void InputRecorder::FrameStarted(uint64_t frame, bool paused) {
    inputFrame_ = frame;
    const InputRecording::Screen screen{Input::ScreenWidth(), Input::ScreenHeight(), Input::Dpi()};
    // An empty optional differs from any value, so the first frame writes its screen.
    if (screen_ != screen) {
        screen_ = screen;
        // A new screen size resets the safe area, so it is written again after it.
        safeArea_.reset();
        Write(InputRecording::ScreenLine(frame, screen));
    }
    const Rect area = Input::SafeArea();
    if (!safeArea_ || safeArea_->x != area.x || safeArea_->y != area.y || safeArea_->width != area.width ||
        safeArea_->height != area.height) {
        safeArea_ = area;
        Write(InputRecording::SafeAreaLine(frame, area));
    }
    // paused_ starts as false, so a run that begins unpaused has no pause line until the first
    // pause.
    if (paused != paused_) {
        paused_ = paused;
        Write(InputRecording::PauseLine(frame, paused));
    }
}

void InputRecorder::InputTaken(uint64_t frame) {
    // inputFrame_ stamps the tapped events: after the take in frame 10 they get 11.
    inputFrame_ = frame + 1;
}

void InputRecorder::FrameDelta(uint64_t frame, float seconds) {
    // With a fixed step the whole run needs a single dt line.
    if (delta_ == seconds) return;
    delta_ = seconds;
    Write(InputRecording::DeltaLine(frame, seconds));
}

void InputRecorder::Checkpoint(uint64_t frame, std::string_view text) {
    Write(InputRecording::CheckpointLine(frame, text));
}

void InputRecorder::Finish(uint64_t frames) {
    Write(InputRecording::EndLine(frames));
    out_.close();
    if (!failed_ && !out_) LogError("The recording ", path_, " could not be finished; it may be cut short");
}

void InputRecorder::Write(const std::string& line) {
    out_ << line;
    // Each frame's lines reach the file, so a crash loses at most the frame it happened in.
    out_.flush();
    if (!out_ && !failed_) {
        failed_ = true;
        LogError("Writing the recording ", path_, " failed; it is cut short from frame ", inputFrame_);
    }
}

}  // namespace engine
