/*
 * Checks that JsonFile::Load returns the parsed document for good JSON and that, when a path gives
 * none, it returns an empty optional and logs a single Error line. Each test puts its input into
 * the fixture's temporary directory and passes the resulting path to Load, while a LogLines made
 * beforehand collects what is logged. The failure cases share one table, so a missing file, a
 * folder and several kinds of bad content go through the same checks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/JsonFile.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class JsonFileTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) const {
        return dir_.Write(name, text);
    }

    support::TempDir dir_{"jsonfile"};
};

TEST_F(JsonFileTest, ReadsADocument) {
    support::LogLines log;
    const auto document = JsonFile::Load(Write("ok.json", R"({"a": [1, 2]})"), "Test data", "defaults");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ((*document)["a"][1], 2);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(JsonFileTest, AFileThatCannotBeReadIsReportedOnceWithPathReasonAndFallback) {
    struct Case {
        const char* name;
        std::string path;
        const char* reason;
    };
    // The length 17 is needed because a plain literal would end at the embedded NUL: 8 bytes of
    // the first object, the NUL at offset 8, then 8 more bytes.
    const Case cases[] = {
        {"missing", (dir_ / "none.json").string(), "No such file"},
        {"folder", dir_.String(), "folder"},
        {"empty", Write("empty.json", ""), "not valid JSON (parse error at line 1, column 1"},
        {"broken", Write("broken.json", "{\n  \"a\": 1,\n  oops\n}"),
         "not valid JSON (parse error at line 3"},
        {"number too large", Write("huge.json", "{\"speed\": 1e999}"), "not valid JSON (number overflow"},
        {"bytes after a NUL", Write("nul.json", std::string("{\"a\": 1}\0{\"b\": 2}", 17)),
         "not valid JSON (a NUL byte at offset 8"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so the count of one covers this load alone.
        support::LogLines log;
        EXPECT_EQ(JsonFile::Load(c.path, "Test data", "defaults are used"), std::nullopt) << c.name;
        ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.name << ": " << log.Text(LogLevel::Error);
        const std::string line = log.Text(LogLevel::Error);
        EXPECT_TRUE(line.starts_with("Test data: ")) << line;
        EXPECT_NE(line.find(c.path), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("; defaults are used"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace engine
