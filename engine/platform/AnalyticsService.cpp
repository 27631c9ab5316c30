#include "engine/platform/AnalyticsService.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

using nlohmann::json;

AnalyticsService::~AnalyticsService() {
    Close();
}

bool AnalyticsService::Open(const std::string& path) {
    Close();
    file_ = std::fopen(path.c_str(), "ab");
    if (!file_) {
        LogError("Analytics: cannot open '", path, "' for writing; events are not written");
        return false;
    }
    path_ = path;
    return true;
}

void AnalyticsService::Close() {
    if (file_) std::fclose(file_);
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
    if (parameters.is_object()) return parameters;
    LogError("Analytics: parameters of '", event, "' must be an object, not ", parameters.type_name(),
             "; sent without parameters");
    return json::object();
}

void AnalyticsService::Send(json body) {
    body["t"] = Time::FrameCount();
    if (file_) {
        // Invalid UTF-8 in a name or parameter is replaced rather than allowed to throw.
        std::string line = body.dump(-1, ' ', false, json::error_handler_t::replace);
        line += '\n';
        if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) {
            LogError("Analytics: writing to '", path_, "' failed; no more events are written there");
            Close();
        }
    }
    if (captureEnabled_) captured_.push_back(std::move(body));
}

}  // namespace engine
