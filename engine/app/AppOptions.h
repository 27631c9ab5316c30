#pragma once
// The command line of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    // The window title; in lower case it names the data folder. Set by the game, not the command line.
    std::string appName = "App";
    bool headless = false;
    int frames = -1;                // stop after this many frames; -1 runs until quit
    std::optional<uint64_t> seed;   // repeatable randomness
    std::string dataDir;            // save and logs; empty means the default data directory
    std::string remoteConfig;       // file of remote values
    std::string screenshot;         // PNG written after `frames` frames (windowed)
    bool autoplay = false;          // a bot plays
    bool debugConsole = false;      // the testers' console can be opened (backquote, three fingers)
    bool openDebugConsole = false;  // ... and is open from the start
    int levels = -1;                // quit after this many finished levels
    int width = 540;
    int height = 960;
    float fixedStep = 1.f / 60.f;  // headless time step
    std::string record;            // write the run's input to this file
    std::string replay;            // play this recording back headless (in a save of its own)
    int simulate = 0;              // levels each seed's bot plays for the balance report; 0: no report
    std::string report;            // the balance report's folder
    int seeds = 4;                 // seeds the balance report plays in parallel
    float botSkill = 1.f;          // 0 plays carelessly, 1 as well as the bot can
    bool showHelp = false;
    bool checkContent = false;  // report content hazards instead of playing
    bool memoryReport = false;  // print what the game and the driver hold at quit
    // A window steps by the clock; tests that look at timed effects step it by fixedStep instead, so
    // that a slow machine's long frames cannot skip past what they look for.
    bool windowFollowsClock = true;

    // Parses argv; on a bad argument returns false with `error` saying which and why.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error);
    static bool Parse(int argc, char** argv, AppOptions& out, std::string& error);
    static const char* Usage();
};

}  // namespace engine
