/*
 * Turns game events into JSON objects and passes each through Send, which stamps it, writes it if
 * a file is open and captures it if capture is on. Write keeps a running byte count and calls
 * Rotate before a line would pass the limit. A failed write or rotation leaves the file closed,
 * after which events can still be captured until Open succeeds again.
 */
#include "engine/platform/AnalyticsService.h"

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using nlohmann::json;

AnalyticsService::~AnalyticsService() {
    Close();
}

bool AnalyticsService::Open(const std::string& path, uint64_t maxFileBytes) {
    Close();
    // Append mode keeps earlier events and creates the file if it is absent.
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        LogError("Analytics: cannot open '", path, "' for writing; events are not written");
        return false;
    }
    path_ = path;
    maxFileBytes_ = maxFileBytes;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    // Bytes already in the file count towards the limit, so it holds across runs. An unreadable
    // size counts as 0.
    fileBytes_ = ec ? 0 : size;
    return true;
}

// Moves the full file aside and starts an empty one; false (logged, the file closed) when either fails.
bool AnalyticsService::Rotate() {
    // Closed before the rename because some platforms, such as Windows, can refuse to move an open
    // file. It also leaves file_ null on each failure below.
    Close();
    const std::string previous = path_ + ".1";
    std::error_code ec;
    std::filesystem::rename(path_, previous, ec);
    if (ec) {
        LogError("Analytics: cannot move '", path_, "' to '", previous, "' (", ec.message(),
                 "); no more events are written there");
        return false;
    }
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        LogError("Analytics: cannot open a new '", path_, "'; no more events are written there");
        return false;
    }
    fileBytes_ = 0;
    LogInfo("Analytics: '", path_, "' reached ", maxFileBytes_, " bytes; earlier events are in '", previous,
            "'");
    return true;
}

void AnalyticsService::Close() {
    if (file_) std::fclose(file_);
    // The null pointer lets Close run again, as it does from Open, Rotate and the destructor,
    // without closing the file twice.
    file_ = nullptr;
}

void AnalyticsService::LevelStarted(int level, std::string_view levelId, const json& parameters) {
    Level("level_started", level, levelId, parameters);
}

void AnalyticsService::LevelCompleted(int level, std::string_view levelId, const json& parameters) {
    Level("level_completed", level, levelId, parameters);
}

void AnalyticsService::LevelFailed(int level, std::string_view levelId, const json& parameters) {
    Level("level_failed", level, levelId, parameters);
}

void AnalyticsService::Level(const char* event, int level, std::string_view levelId, const json& parameters) {
    Send({{"event", event},
          {"level", level},
          {"levelId", levelId},
          {"params", Parameters(event, parameters)}});
}

void AnalyticsService::CustomEvent(std::string_view name, int level, const json& parameters) {
    if (name.empty()) {
        LogError("Analytics: an event without a name was dropped");
        return;
    }
    Send({{"event", "custom"}, {"name", name}, {"level", level}, {"params", Parameters(name, parameters)}});
}

void AnalyticsService::Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                                   std::string_view source) {
    Send({{"event", "transaction"},
          {"type", type},
          {"level", level},
          {"amount", amount},
          {"finalAmount", finalAmount},
          {"source", source}});
}

json AnalyticsService::Parameters(std::string_view event, const json& parameters) const {
    if (parameters.is_null()) return json::object();
    // Null becomes an empty object, so "params" is an object in every level and custom event.
    if (parameters.is_object()) return parameters;
    LogError("Analytics: parameters of '", event, "' must be an object, not ", parameters.type_name(),
             "; sent without parameters");
    return json::object();
}

void AnalyticsService::Send(json body) {
    body["t"] = Time::FrameCount();
    if (file_) Write(body);
    // Captured last, because the move empties body and Write still needs it.
    if (captureEnabled_) captured_.push_back(std::move(body));
}

void AnalyticsService::Write(const json& body) {
    // Invalid UTF-8 in a name or parameter is replaced rather than allowed to throw.
    std::string line = body.dump(-1, ' ', false, json::error_handler_t::replace);
    line += '\n';
    // With a limit of 100, 90 bytes written and a line of 20, the file is rotated and the line
    // starts the new one. An empty file is never rotated, so a single line longer than the limit
    // is still written whole.
    if (fileBytes_ > 0 && fileBytes_ + line.size() > maxFileBytes_ && !Rotate()) return;
    // Flushed after each line, so a crash later on does not lose events held in the stdio buffer.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
        LogError("Analytics: writing to '", path_, "' failed; no more events are written there");
        Close();
        return;
    }
    fileBytes_ += line.size();
}

}  // namespace engine
