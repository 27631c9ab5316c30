/*
 * Passes each message to standard error, an optional file and the registered sinks, all held in
 * one process-wide state. The minimum level filters only the first two; sinks receive messages of
 * every level and must filter for themselves. File output starts once OpenFile succeeds and lasts
 * until CloseFile or a failed reopening.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minimum = LogLevel::Info;
    bool quiet = false;
    FILE* file = nullptr;
    uint64_t nextToken = 1;
    uint64_t errors = 0;
    std::vector<std::pair<uint64_t, Log::Sink>> sinks;
};

// Built on the first call, so logging also works from other objects' static initialisers.
LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    // Sinks are copied under the lock and called after its release. The mutex is not recursive, so
    // a sink that logs or removes itself would otherwise deadlock. A sink removed during a Write
    // may therefore still get that message.
    std::vector<Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (level == LogLevel::Error) ++s.errors;
        if (level >= s.minimum) {
            // A string_view need not end in a null, so the precision argument bounds the print.
            if (!s.quiet)
                std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
            if (s.file) {
                std::fprintf(s.file, "[%s] %.*s\n", LevelName(level), int(message.size()), message.data());
                // Flushing per message keeps the last lines in the file if the process then
                // crashes.
                std::fflush(s.file);
            }
        }
        sinks.reserve(s.sinks.size());
        for (auto& [token, sink] : s.sinks) sinks.push_back(sink);
    }
    for (auto& sink : sinks) sink(level, message);
}

void Log::SetMinimumLevel(LogLevel level) {
    // An enum can hold a value cast from an arbitrary int. A minimum of 4 would hide even errors.
    if (level < LogLevel::Debug || level > LogLevel::Error) {
        Write(LogLevel::Warning, Concat("Log: minimum level ", static_cast<int>(level),
                                        " is outside debug 0 .. error 3; keeping the current one"));
        return;
    }
    State().minimum = level;
}
void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

// Appends to an existing file. The previous file is closed first, so a failed open leaves no file
// output at all.
bool Log::OpenFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    return s.file != nullptr;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Cleared so that a later Write or OpenFile does not touch the closed handle.
    s.file = nullptr;
}

// Tokens count up from 1 and are not reused, so a stale token cannot remove a newer sink.
uint64_t Log::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextToken, std::move(sink));
    return s.nextToken++;
}

void Log::RemoveSink(uint64_t token) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](auto& p) { return p.first == token; });
}

uint64_t Log::ErrorCount() {
    return State().errors;
}

}  // namespace engine
