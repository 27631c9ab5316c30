#pragma once
// Collects log lines while in scope and keeps standard error quiet, so a test can check what was
// reported and how often.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

class LogCapture {
public:
    LogCapture() {
        engine::Log::SetQuiet(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
        token_ = engine::Log::AddSink(
            [this](engine::LogLevel level, std::string_view line) { lines_.emplace_back(level, line); });
    }
    ~LogCapture() {
        engine::Log::RemoveSink(token_);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::SetQuiet(false);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    size_t Count(engine::LogLevel level) const {
        return static_cast<size_t>(
            std::count_if(lines_.begin(), lines_.end(), [level](const auto& l) { return l.first == level; }));
    }
    // Lines at `level` that contain `part`.
    size_t Count(engine::LogLevel level, std::string_view part) const {
        return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
            return l.first == level && l.second.find(part) != std::string::npos;
        }));
    }
    const std::vector<std::pair<engine::LogLevel, std::string>>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace testsupport
