#pragma once
// Analytics stand-in: each event becomes one JSON line in a file, and optionally a captured value
// that tests read back. Lines carry the frame number as "t" instead of a clock time, so a headless
// run with a fixed seed writes the same file every time. The file is bounded: a line that would take
// it past its limit first moves it to "<path>.1" (replacing the one there) and starts a new one, so
// a long soak keeps at most twice the limit on disk.
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnalyticsService {
public:
    static constexpr uint64_t DefaultMaxFileBytes = 4u << 20;

    AnalyticsService() = default;
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Appends to the file at `path`; false (logged) when it cannot be opened, and events are then
    // only captured.
    bool Open(const std::string& path, uint64_t maxFileBytes = DefaultMaxFileBytes);
    void Close();
    bool IsOpen() const { return file_ != nullptr; }

    // `parameters` must be an object (or null for none); anything else is reported and sent as none.
    void LevelStarted(int level, std::string_view levelId, const nlohmann::json& parameters = nullptr);
    void LevelCompleted(int level, std::string_view levelId, const nlohmann::json& parameters = nullptr);
    void LevelFailed(int level, std::string_view levelId, const nlohmann::json& parameters = nullptr);
    void CustomEvent(std::string_view name, int level, const nlohmann::json& parameters = nullptr);
    void Transaction(std::string_view type, int level, int64_t amount, int64_t finalAmount,
                     std::string_view source);

    void SetCaptureEnabled(bool enabled) { captureEnabled_ = enabled; }
    bool IsCaptureEnabled() const { return captureEnabled_; }
    const std::vector<nlohmann::json>& Captured() const { return captured_; }
    void ClearCapture() { captured_.clear(); }

private:
    void Level(const char* event, int level, std::string_view levelId, const nlohmann::json& parameters);
    nlohmann::json Parameters(std::string_view event, const nlohmann::json& parameters) const;
    void Send(nlohmann::json body);
    void Write(const nlohmann::json& body);
    bool Rotate();

    FILE* file_ = nullptr;
    std::string path_;
    uint64_t fileBytes_ = 0;
    uint64_t maxFileBytes_ = DefaultMaxFileBytes;
    bool captureEnabled_ = false;
    std::vector<nlohmann::json> captured_;
};

}  // namespace engine
