/*
 * Checks how the default data folder follows from XDG_DATA_HOME and HOME, and how a nested folder
 * is created on disk. The parameterised cases swap both variables for the length of one test and
 * compare the resulting path. The environment belongs to the whole process, so the old values have
 * to be back before the next test runs.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/prefs/DataDirectory.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the variable changes, because a later setenv or unsetenv
        // may invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // An empty optional records that the variable was not set at all, which is not the same as
        // being set to an empty string.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

struct DirectoryCase {
    const char* name;
    // nullopt unsets the variable while "" sets it to nothing; the table has a case for both.
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    std::string expected;
};

class DefaultDataDirectoryTest : public ::testing::TestWithParam<DirectoryCase> {};

TEST_P(DefaultDataDirectoryTest, FollowsTheXdgRules) {
    const DirectoryCase& c = GetParam();
    ScopedEnv xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DefaultDataDirectory("Runner"), c.expected) << "the folder is the app's name in lower case";
}

const DirectoryCase directoryCases[] = {
    {"XdgWins", "/data/xdg", "/home/u", "/data/xdg/runner"},
    {"XdgTrailingSlash", "/data/xdg/", "/home/u", "/data/xdg/runner"},
    {"EmptyXdgUsesHome", "", "/home/u", "/home/u/.local/share/runner"},
    {"UnsetXdgUsesHome", std::nullopt, "/home/u", "/home/u/.local/share/runner"},
    {"RelativeXdgIgnored", "relative/dir", "/home/u", "/home/u/.local/share/runner"},
};
INSTANTIATE_TEST_SUITE_P(Environments, DefaultDataDirectoryTest, ::testing::ValuesIn(directoryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnsureDirectoryTest, CreatesNestedFoldersAndRefusesAFileInTheWay) {
    const support::TempDir temp("datadir-test");
    const fs::path& root = temp.Path();

    const fs::path nested = root / "a" / "b" / "runner";
    EXPECT_TRUE(EnsureDirectory(nested.string()));
    EXPECT_TRUE(fs::is_directory(nested));
    EXPECT_TRUE(EnsureDirectory(nested.string())) << "an existing folder is fine";

    const fs::path file = root / "file";
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // checks.
    std::ofstream(file) << "x";
    EXPECT_FALSE(EnsureDirectory(file.string()));
    EXPECT_FALSE(EnsureDirectory((file / "below").string()));
}

}  // namespace
}  // namespace engine
