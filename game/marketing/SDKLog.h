#pragma once
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "game/marketing/LogLevel.h"

namespace TavikGames::Marketing {

// The marketing layer's only log: "[Tavik-LEVEL][frame] | message " lines to the engine log,
// filtered by a threshold.
class SDKLog {
public:
    static LogLevel Level() { return logLevel_; }
    // `force` is accepted for callers that pass it; the level is always set.
    static void SetLogLevel(LogLevel level, bool force);

    template <class... Args>
    static void Debug(const Args&... message) {
        Write(LogLevel::Debug, engine::Concat(message...));
    }
    template <class... Args>
    static void Info(const Args&... message) {
        Write(LogLevel::Info, engine::Concat(message...));
    }
    template <class... Args>
    static void Warning(const Args&... message) {
        Write(LogLevel::Warning, engine::Concat(message...));
    }
    template <class... Args>
    static void Error(const Args&... message) {
        Write(LogLevel::Error, engine::Concat(message...));
    }
    // There are no exception objects here: the message goes to the error channel, unformatted.
    template <class... Args>
    static void Exception(const Args&... message) {
        WriteException(engine::Concat(message...));
    }
    // Always written.
    template <class... Args>
    static void Editor(const Args&... message) {
        WriteEditor(engine::Concat(message...));
    }

    static std::string Format(std::string_view levelText, std::string_view message);

private:
    static void Write(LogLevel level, const std::string& message);
    static void WriteException(const std::string& message);
    static void WriteEditor(const std::string& message);

    static inline LogLevel logLevel_ = LogLevel::Error;
};

}  // namespace TavikGames::Marketing
