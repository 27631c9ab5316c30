#pragma once
// Levelled log to standard error and, once a data directory is known, to a file there.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Format.h"

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void SetMinimumLevel(LogLevel level);
    static void SetQuiet(bool quiet);  // no standard-error output (tests)
    static bool OpenFile(const std::string& path);
    static void CloseFile();
    // Extra listeners (the debug console's error badge, tests); returns a token for RemoveSink.
    static uint64_t AddSink(Sink sink);
    static void RemoveSink(uint64_t token);
    static uint64_t ErrorCount();
};

template <class... Args>
void LogDebug(const Args&... args) {
    Log::Write(LogLevel::Debug, Concat(args...));
}
template <class... Args>
void LogInfo(const Args&... args) {
    Log::Write(LogLevel::Info, Concat(args...));
}
template <class... Args>
void LogWarning(const Args&... args) {
    Log::Write(LogLevel::Warning, Concat(args...));
}
template <class... Args>
void LogError(const Args&... args) {
    Log::Write(LogLevel::Error, Concat(args...));
}

}  // namespace engine
