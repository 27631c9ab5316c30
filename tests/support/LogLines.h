#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace support {

// Keeps standard error quiet and remembers every line down to debug ones while it lives, so tests
// can check what was reported and how often.
class LogLines {
public:
    LogLines() {
        engine::Log::SetQuiet(true);
        engine::Log::SetMinimumLevel(engine::LogLevel::Debug);
        token_ = engine::Log::AddSink([this](engine::LogLevel level, std::string_view line) {
            lines_.emplace_back(level, std::string(line));
        });
    }
    ~LogLines() {
        engine::Log::RemoveSink(token_);
        engine::Log::SetMinimumLevel(engine::LogLevel::Info);
        engine::Log::SetQuiet(false);
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    // Lines of `level` that contain `part`.
    size_t Count(engine::LogLevel level, std::string_view part = {}) const {
        size_t n = 0;
        for (const auto& [l, text] : lines_) n += l == level && text.find(part) != std::string::npos;
        return n;
    }
    bool Contains(engine::LogLevel level, std::string_view part) const { return Count(level, part) > 0; }
    // The lines of one level, one per line, for failure messages.
    std::string Text(engine::LogLevel level) const {
        std::string text;
        for (const auto& [l, line] : lines_)
            if (l == level) text += line + "\n";
        return text;
    }
    const std::vector<std::pair<engine::LogLevel, std::string>>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    uint64_t token_ = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> lines_;
};

}  // namespace support
