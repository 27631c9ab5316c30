#pragma once
// Writes a run as it is played (InputRecording's format), line by line, so a run that crashes
// still leaves what led up to it. It sees every input event on its way into Input.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/InputRecording.h"

namespace engine {

class InputRecorder {
public:
    // Opens `path` and writes the header; null with `error` when the file cannot be written.
    static std::unique_ptr<InputRecorder> Start(const std::string& path, const InputRecording& header,
                                                std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // After the window's events of `frame`: the screen and the pause as they are now.
    void FrameStarted(uint64_t frame, bool paused);
    // Input has taken the events of `frame`; any pushed from now on are the next frame's.
    void InputTaken(uint64_t frame);
    void FrameDelta(uint64_t frame, float seconds);
    void Checkpoint(uint64_t frame, std::string_view text);
    // Writes the end line and closes the file.
    void Finish(uint64_t frames);

private:
    InputRecorder(std::string path, std::ofstream out);
    void Write(const std::string& line);

    std::string path_;
    std::ofstream out_;
    uint64_t inputFrame_ = 0;
    std::optional<InputRecording::Screen> screen_;
    std::optional<Rect> safeArea_;
    std::optional<float> delta_;
    bool paused_ = false;
    bool failed_ = false;
};

}  // namespace engine
