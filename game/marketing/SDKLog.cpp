/*
 * Formats the marketing layer's messages and passes them to the engine log when the shared static
 * threshold admits them; Write handles the four ordinary levels, while exceptions and editor
 * messages take paths of their own.
 */
#include "game/marketing/SDKLog.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace TavikGames::Marketing {

void SDKLog::SetLogLevel(LogLevel level, bool) {
    // Levels are thresholds, so 3 works (as Warning); below None or past Debug is a mistake.
    const int value = static_cast<int>(level);
    if (value < static_cast<int>(LogLevel::None) || value > static_cast<int>(LogLevel::Debug)) {
        engine::LogWarning("SDKLog: log level ", value, " is outside None 0 .. Debug 8; keeping ",
                           static_cast<int>(logLevel_));
        return;
    }
    logLevel_ = level;
}

std::string SDKLog::Format(std::string_view levelText, std::string_view message) {
    // Info("Ready") on frame 120 gives "[Tavik-INFO][120] | Ready ", with a space at the end.
    return engine::Concat("[Tavik-", levelText, "][", engine::Time::FrameCount(), "] | ", message, " ");
}

void SDKLog::Write(LogLevel level, const std::string& message) {
    const int threshold = static_cast<int>(logLevel_);
    switch (level) {
        case LogLevel::Debug:
            if (threshold > 7) engine::LogInfo(Format("DEBUG", message));
            break;
        case LogLevel::Info:
            // A threshold of 3 stops here, since 3 > 3 fails, yet passes warnings, as 3 > 1 holds.
            if (threshold > 3) engine::LogInfo(Format("INFO", message));
            break;
        case LogLevel::Warning:
            if (threshold > 1) engine::LogWarning(Format("WARNING", message));
            break;
        case LogLevel::Error:
            if (threshold > 0) engine::LogError(Format("ERROR", message));
            break;
        case LogLevel::None:
            break;
    }
}

void SDKLog::WriteException(const std::string& message) {
    // Any threshold above None lets it through, the same as an error.
    if (static_cast<int>(logLevel_) > 0) engine::LogError(message);
}

void SDKLog::WriteEditor(const std::string& message) {
    engine::LogInfo(Format("EDITOR", message));
}

}  // namespace TavikGames::Marketing
