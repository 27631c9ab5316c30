#pragma once
// A recorded run: what it started from (seed, content fingerprint, save, remote values) and, frame
// by frame, everything from outside that the game saw (input events, frame times, screen changes,
// pauses), plus the checkpoints the game wrote so a replay can tell where it parted ways. The
// text format, one line per item, is described in docs/replay.md.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/input/InputEvent.h"
#include "engine/prefs/PreferencesStore.h"

namespace engine {

struct InputRecording {
    static constexpr std::string_view Magic = "runner-input-recording";
    static constexpr int Version = 1;

    struct Screen {
        int width = 0;
        int height = 0;
        float dpi = 0.f;
        bool operator==(const Screen&) const = default;
    };
    template <class T>
    struct At {
        uint64_t frame = 0;  // the frame whose input step takes it
        T value{};
    };

    uint64_t seed = 0;
    std::string content;       // the content fingerprint
    bool autoplay = false;     // the bot's choices made outside input are made again by the bot
    std::string remoteConfig;  // the remote values as one line of JSON; empty when there were none
    std::vector<PreferencesStore::Entry> save;

    std::vector<At<InputEvent>> inputs;
    std::vector<At<float>> deltas;  // a frame's real seconds, listed when they change
    std::vector<At<Screen>> screens;
    std::vector<At<Rect>> safeAreas;
    std::vector<At<bool>> pauses;
    std::vector<At<std::string>> checkpoints;
    uint64_t endFrame = 0;  // frames run in all
    bool complete = false;  // the end line was there (a run that crashed leaves none)

    // The lines up to the first frame's.
    static std::string HeaderText(const InputRecording& recording);
    static std::string InputLine(uint64_t frame, const InputEvent& event);
    static std::string DeltaLine(uint64_t frame, float seconds);
    static std::string ScreenLine(uint64_t frame, const Screen& screen);
    static std::string SafeAreaLine(uint64_t frame, const Rect& area);
    static std::string PauseLine(uint64_t frame, bool paused);
    // `text` is one line; line breaks in it are written as spaces.
    static std::string CheckpointLine(uint64_t frame, std::string_view text);
    static std::string EndLine(uint64_t frame);

    // False with `error` naming the line and what is wrong with it.
    static bool Parse(std::string_view text, InputRecording& out, std::string& error);
    static bool Load(const std::string& path, InputRecording& out, std::string& error);
};

}  // namespace engine
