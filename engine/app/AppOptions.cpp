/*
 * Turns the command line into an AppOptions, or into an error message that names the argument at
 * fault. The argv form drops the program name and hands the rest to the vector form, which works
 * in two stages. A loop first reads the options one by one into a local copy; checks after it then
 * judge combinations, which cannot be done earlier because options may come in any order. The
 * first failure ends the parse with false, and the caller's `out` is written only when everything
 * has passed.
 */
#include "engine/app/AppOptions.h"

#include <cmath>
#include <utility>

#include "engine/core/Format.h"

namespace engine {
namespace {

// Both bounds are allowed values. ParseInt is tested first, so `out` is compared only once it
// holds a number; after a failure it may still hold one outside the range, which is why callers
// pass a scratch variable and copy it on success. For example, "--seeds 65" gives: --seeds expects
// a whole number from 1 to 64, got "65".
bool ReadInt(const std::string& flag, const std::string& text, long long lo, long long hi, long long& out,
             std::string& error) {
    if (!ParseInt(text, out) || out < lo || out > hi) {
        error = Concat(flag, " expects a whole number from ", lo, " to ", hi, ", got \"", text, "\"");
        return false;
    }
    return true;
}

}  // namespace

// Kept by hand beside Parse: a new option needs a branch there and a line here. The pieces join
// into one string literal, so the caller has nothing to free.
const char* AppOptions::Usage() {
    return "usage: game [options]\n"
           "  --headless            run without a window, with a fixed time step\n"
           "  --frames N            stop after N frames\n"
           "  --autoplay            let a simple bot play\n"
           "  --levels N            quit after N finished levels\n"
           "  --seed S              repeatable randomness\n"
           "  --data-dir DIR        where the save and the logs go\n"
           "  --remote-config FILE  remote configuration values (JSON object)\n"
           "  --screenshot FILE     write a PNG after --frames N frames (windowed)\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --check-content       check every level, template and configuration asset, then quit\n"
           "  --memory-report       at quit, print what the game's textures, meshes and sounds hold\n"
           "  --debug-console       allow the debug console (backquote or a three-finger tap)\n"
           "  --debug-console-open  the same, with the console open from the start\n"
           "  --record FILE         write the run's input to FILE (docs/replay.md)\n"
           "  --replay FILE         play a recording back headless and print each level's state hash\n"
           "  --simulate N          balance report: the bot plays N levels on several seeds at once\n"
           "  --report DIR          where --simulate writes its CSV files and charts\n"
           "  --seeds K             seeds --simulate plays, from --seed on (default 4, from 1)\n"
           "  --bot-skill S         the bot's skill from 0 to 1 (default 1)\n"
           "  --help                this text\n";
}

bool AppOptions::Parse(int argc, char** argv, AppOptions& out, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, out, error);
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument by moving `i` on, so the loop's own step then lands past it. `a`
        // is bound to the flag's element and not to the index, so it still names the flag in later
        // messages. The value is taken as it stands, even if it starts with dashes.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = Concat(a, " needs a value");
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        long long n = 0;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--memory-report") {
            o.memoryReport = true;
        } else if (a == "--debug-console") {
            o.debugConsole = true;
        } else if (a == "--debug-console-open") {
            o.debugConsole = o.openDebugConsole = true;
        } else if (a == "--help" || a == "-h") {
            o.showHelp = true;
        } else if (a == "--frames") {
            // `value` has to come first, as it fills `v` for ReadInt. Zero is accepted and stays
            // distinct from the default of -1, so a negative count after the loop means that
            // --frames was not given.
            if (!value(v) || !ReadInt(a, v, 0, 100000000, n, error)) return false;
            o.frames = static_cast<int>(n);
        } else if (a == "--levels") {
            if (!value(v) || !ReadInt(a, v, 1, 1000000, n, error)) return false;
            o.levels = static_cast<int>(n);
        } else if (a == "--seed") {
            // The upper bound is the largest signed 64-bit number, since ReadInt works in long
            // long. Zero is a real seed: the optional tells it from no seed at all.
            if (!value(v) || !ReadInt(a, v, 0, 9223372036854775807LL, n, error)) return false;
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--remote-config") {
            if (!value(o.remoteConfig)) return false;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--record") {
            if (!value(o.record)) return false;
        } else if (a == "--replay") {
            if (!value(o.replay)) return false;
        } else if (a == "--simulate") {
            if (!value(v) || !ReadInt(a, v, 1, 100000, n, error)) return false;
            o.simulate = static_cast<int>(n);
        } else if (a == "--report") {
            if (!value(o.report)) return false;
        } else if (a == "--seeds") {
            if (!value(v) || !ReadInt(a, v, 1, 64, n, error)) return false;
            o.seeds = static_cast<int>(n);
        } else if (a == "--bot-skill") {
            double skill = 0.0;
            if (!value(v)) return false;
            // A NaN would pass both range comparisons, because each is false for it; isfinite is
            // what turns it away.
            if (!ParseDouble(v, skill) || !std::isfinite(skill) || skill < 0.0 || skill > 1.0) {
                error = Concat("--bot-skill expects a number from 0 to 1, got \"", v, "\"");
                return false;
            }
            o.botSkill = static_cast<float>(skill);
        } else if (a == "--size") {
            if (!value(v)) return false;
            // Splits at the first lower-case x: "1080x1920" gives 1080 and 1920, while "1080X1920"
            // is refused. The limits also keep the casts to int below from losing anything.
            const size_t x = v.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), w) ||
                !ParseInt(std::string_view(v).substr(x + 1), h) || w < 64 || h < 64 || w > 8192 || h > 8192) {
                error = Concat("--size expects WxH between 64 and 8192, got \"", v, "\"");
                return false;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            error = Concat("unknown option \"", a, "\"");
            return false;
        }
    }
    if (!o.screenshot.empty() && o.headless) {
        error = "--screenshot needs a window (drop --headless; SDL_VIDEODRIVER=offscreen needs no display)";
        return false;
    }
    // With frames at -1 the run has no last frame after which to write the picture, so 30 is
    // filled in; a count given by the user stands.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 30;
    if (!o.replay.empty()) {
        // The recording says how the run started; a second say would only make it another run.
        for (const auto& [given, flag] : {std::pair{!o.record.empty(), "--record"},
                                          {o.seed.has_value(), "--seed"},
                                          {!o.dataDir.empty(), "--data-dir"},
                                          {!o.remoteConfig.empty(), "--remote-config"},
                                          {o.autoplay, "--autoplay"},
                                          {o.levels > 0, "--levels"},
                                          {!o.screenshot.empty(), "--screenshot"},
                                          {o.simulate > 0, "--simulate"}}) {
            // Stops at the first clash in table order: with both --seed and --levels given, the
            // message names only --seed.
            if (given) {
                error = Concat(
                    "--replay takes the seed, save and remote values from the recording and plays "
                    "headless in a save of its own; drop ",
                    flag);
                return false;
            }
        }
        o.headless = true;
    }
    // Compares two yes-or-no answers, so it fails when exactly one of the pair is given.
    if ((o.simulate > 0) != !o.report.empty()) {
        error = "--simulate N and --report DIR go together";
        return false;
    }
    // --seed is absent from this table because it sets the first of the seeds to be played.
    if (o.simulate > 0) {
        for (const auto& [given, flag] : {std::pair{!o.record.empty(), "--record"},
                                          {!o.dataDir.empty(), "--data-dir"},
                                          {o.levels > 0, "--levels"},
                                          {!o.screenshot.empty(), "--screenshot"}}) {
            if (given) {
                error = Concat(
                    "--simulate plays each seed headless in a folder of its own under --report; drop ", flag);
                return false;
            }
        }
    }
    // Replaces all of `out`, appName included, so a name set before Parse is lost and has to be
    // set afterwards.
    out = std::move(o);
    return true;
}

}  // namespace engine
