/*
 * Exercises a service that writes analytics events as one JSON object per line and, when asked,
 * keeps the same objects in memory. The fixture gives each test its own temporary directory and a
 * service with capture on; tests that need the file open it themselves. The file is read back only
 * after Close, so everything written has reached it. Beyond the plain round trip, the tests cover
 * appending, the size limit, bad input and a path that cannot be opened.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/AnalyticsService.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace engine {
namespace {

using nlohmann::json;
using support::LogLines;

class Analytics : public ::testing::Test {
protected:
    // A new service does not capture, so it is switched on here. The file stays closed, which lets
    // tests run on the capture alone.
    void SetUp() override {
        path_ = (dir_ / "events.jsonl").string();
        service.SetCaptureEnabled(true);
    }

    std::vector<json> ReadLines() { return ReadLines(path_); }
    static std::vector<json> ReadLines(const std::string& path) {
        std::vector<json> lines;
        std::ifstream file(path);
        for (std::string line; std::getline(file, line);) {
            // With exceptions turned off, a broken line comes back as a discarded value. The check
            // below then fails and prints that line, and the loop still reads the rest.
            lines.push_back(json::parse(line, nullptr, false));
            EXPECT_FALSE(lines.back().is_discarded()) << line;
        }
        return lines;
    }
    std::string ReadText() {
        // Binary mode keeps line ends as they are on disk, so two runs can be compared byte for
        // byte.
        std::ifstream file(path_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    // The expected list in the first test follows this order and these values, so change both
    // together.
    void SendOneOfEach() {
        service.LevelStarted(3, "Level_3", {{"activity_name", "x"}});
        service.LevelCompleted(3, "Level_3");
        service.LevelFailed(4, "Level_4", {{"PreEndingBlockReadableIndex", 7}});
        service.CustomEvent("button_tapped", 3, {{"activity_name", "Upgrade_RateUpgradeItem"}});
        service.Transaction("money", 3, 250, 1250, "LevelEnd");
    }

    // Declared before the service and so destroyed after it: the directory outlives a service that
    // may still have a file open in it.
    support::TempDir dir_{"analytics"};
    std::string path_;
    AnalyticsService service;
};

TEST_F(Analytics, WritesOneParsableLinePerEventMatchingTheCapture) {
    ASSERT_TRUE(service.Open(path_));
    SendOneOfEach();
    service.Close();
    const std::vector<json> lines = ReadLines();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines, service.Captured());
    const json expected[] = {
        {{"event", "level_started"},
         {"level", 3},
         {"levelId", "Level_3"},
         {"params", {{"activity_name", "x"}}}},
        {{"event", "level_completed"}, {"level", 3}, {"levelId", "Level_3"}, {"params", json::object()}},
        {{"event", "level_failed"},
         {"level", 4},
         {"levelId", "Level_4"},
         {"params", {{"PreEndingBlockReadableIndex", 7}}}},
        {{"event", "custom"},
         {"name", "button_tapped"},
         {"level", 3},
         {"params", {{"activity_name", "Upgrade_RateUpgradeItem"}}}},
        {{"event", "transaction"},
         {"type", "money"},
         {"level", 3},
         {"amount", 250},
         {"finalAmount", 1250},
         {"source", "LevelEnd"}},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        // The frame number depends on what ran earlier in the process, so it is compared with the
        // clock and then removed from a copy before the fixed fields are compared.
        json body = lines[i];
        EXPECT_EQ(body["t"], Time::FrameCount()) << i;
        body.erase("t");
        EXPECT_EQ(body, expected[i]) << i;
    }
}

TEST_F(Analytics, SameEventsGiveTheSameBytes) {
    ASSERT_TRUE(service.Open(path_));
    SendOneOfEach();
    service.Close();
    const std::string first = ReadText();
    // Open appends, so without this the second run would be added to the first and the texts would
    // differ. No frame passes between the runs, which keeps their frame numbers equal.
    std::filesystem::remove(path_);
    ASSERT_TRUE(service.Open(path_));
    SendOneOfEach();
    service.Close();
    EXPECT_EQ(ReadText(), first);
}

TEST_F(Analytics, OpenAppends) {
    ASSERT_TRUE(service.Open(path_));
    service.CustomEvent("a", 1);
    // Opened again without a Close in between: the first event must be neither lost nor
    // overwritten.
    ASSERT_TRUE(service.Open(path_));
    service.CustomEvent("b", 1);
    service.Close();
    EXPECT_EQ(ReadLines().size(), 2u);
}

TEST_F(Analytics, LinesCarryTheFrameNumber) {
    service.CustomEvent("before", 1);
    Time::Advance(1.f / 60.f);
    service.CustomEvent("after", 1);
    EXPECT_EQ(service.Captured()[1]["t"].get<uint64_t>(), service.Captured()[0]["t"].get<uint64_t>() + 1);
}

TEST_F(Analytics, BadInputIsReportedAndHandled) {
    LogLines log;
    ASSERT_TRUE(service.Open(path_));
    // An event without a name is dropped. The two after it, whose params are not objects, are kept
    // with empty params, which is why three lines remain from four calls.
    service.CustomEvent("", 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "without a name"), 1u);
    service.LevelStarted(1, "L", json::array({1, 2}));
    service.CustomEvent("e", 1, 5);
    EXPECT_EQ(log.Count(LogLevel::Error, "must be an object"), 2u);
    // Text that is not UTF-8 must not stop the line from being written.
    service.CustomEvent("bad\xff", 1, {{"k", "\xfe"}});
    service.Close();
    const std::vector<json> lines = ReadLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["params"], json::object());
    EXPECT_EQ(lines[1]["params"], json::object());
    EXPECT_TRUE(lines[2]["name"].is_string());
}

TEST_F(Analytics, TheLinesFileIsMovedAsideAtItsSizeLimit) {
    constexpr uint64_t limit = 300;
    ASSERT_TRUE(service.Open(path_, limit));
    // A line takes some 60 bytes, so 20 events pass the limit of 300 several times and the older
    // file is replaced along the way.
    for (int level = 1; level <= 20; ++level) service.CustomEvent("tick", level);
    service.Close();
    namespace fs = std::filesystem;
    EXPECT_LE(fs::file_size(path_), limit);
    ASSERT_TRUE(fs::exists(path_ + ".1"));
    EXPECT_LE(fs::file_size(path_ + ".1"), limit);
    // The older file and the current one hold the latest events in order, none of them torn.
    std::vector<json> kept = ReadLines(path_ + ".1");
    for (json& line : ReadLines(path_)) kept.push_back(std::move(line));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back()["level"], 20);
    // Levels must rise by one, also across the step from the older file to the current one. The
    // first level kept is not checked, as early events may be gone.
    for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i]["level"], kept[i - 1]["level"].get<int>() + 1);
}

TEST_F(Analytics, AFileAlreadyPastItsLimitIsMovedAsideAtTheFirstEvent) {
    {
        // The inner block closes this stream before the service opens the same file.
        std::ofstream old(path_, std::ios::binary);
        // 500 characters and one newline make the 501 bytes expected below. The text is not JSON,
        // so ReadLines would also fail if it stayed in the current file.
        old << std::string(500, 'x') << "\n";
    }
    ASSERT_TRUE(service.Open(path_, 300));
    service.CustomEvent("first", 1);
    service.Close();
    EXPECT_EQ(ReadLines().size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(path_ + ".1"), 501u) << "the earlier events are kept, once";
}

TEST_F(Analytics, CaptureIsOptionalAndWorksWithoutAFile) {
    LogLines log;
    // The parent directories do not exist, so opening has to fail with one logged error.
    EXPECT_FALSE(service.Open((dir_ / "no" / "such" / "dir" / "x.jsonl").string()));
    EXPECT_EQ(log.Count(LogLevel::Error, "cannot open"), 1u);
    EXPECT_FALSE(service.IsOpen());
    // A failed Open must not stop the capture from recording.
    service.CustomEvent("kept", 2);
    ASSERT_EQ(service.Captured().size(), 1u);
    service.ClearCapture();
    EXPECT_TRUE(service.Captured().empty());
    service.SetCaptureEnabled(false);
    service.CustomEvent("not kept", 2);
    EXPECT_TRUE(service.Captured().empty());
    EXPECT_FALSE(AnalyticsService().IsCaptureEnabled());
}

}  // namespace
}  // namespace engine
