/*
 * Exercises the background checkpointer against a real SQLite store in WAL mode. The fixture's
 * connection writes a counter into the log, a checkpointer opened on the same path folds that log
 * in, and a separate read-only connection shows what has reached the main file. Start begins a
 * pass and Wait comes before the test reads the error or the file.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "engine/prefs/WalCheckpointer.h"
#include "tests/support/LogLines.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// A store file in WAL mode whose commits stay in its log until something folds them in.
class WalCheckpointerTest : public ::testing::Test {
public:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(path_.c_str(), &writer_), SQLITE_OK);
        Exec("PRAGMA journal_mode=WAL");
        // SQLite would otherwise checkpoint by itself once the log grew long enough, and the main
        // file could change without the checkpointer.
        sqlite3_wal_autocheckpoint(writer_, 0);
        Exec("CREATE TABLE prefs(key TEXT PRIMARY KEY, value)");
        Exec("INSERT INTO prefs VALUES('counter', -1)");
    }
    void TearDown() override { sqlite3_close(writer_); }

    void Exec(const char* sql) {
        ASSERT_EQ(sqlite3_exec(writer_, sql, nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(writer_);
    }
    // One commit, without waiting for any lock: a result other than SQLITE_OK means it was blocked.
    int Commit(int value) {
        const std::string sql =
            "UPDATE prefs SET value = " + std::to_string(value) + " WHERE key = 'counter'";
        return sqlite3_exec(writer_, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The counter as the main file alone holds it, leaving the log aside.
    int CounterInMainFile() const {
        sqlite3* reader = nullptr;
        // With immutable=1 SQLite takes the file as unchanging and does not consult the log, so
        // only folded pages are seen.
        const std::string uri = "file:" + path_ + "?immutable=1";
        sqlite3_open_v2(uri.c_str(), &reader, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_stmt* stmt = nullptr;
        // Stays -2 if the table or row is not in the main file yet, which tells that case apart
        // from the seeded -1.
        int value = -2;
        if (sqlite3_prepare_v2(reader, "SELECT value FROM prefs WHERE key = 'counter'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            value = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(reader);
        return value;
    }

    // Declared before path_, whose initialiser uses it.
    support::TempDir dir_{"wal-checkpointer-test"};
    std::string path_ = (dir_.Path() / "prefs.db").string();
    sqlite3* writer_ = nullptr;
};

TEST_F(WalCheckpointerTest, PassFoldsTheLogIntoTheMainFile) {
    for (int i = 0; i < 200; ++i) ASSERT_EQ(Commit(i), SQLITE_OK);
    ASSERT_NE(CounterInMainFile(), 199) << "the commits must still be in the log only";
    auto checkpointer = WalCheckpointer::Open(path_);
    ASSERT_TRUE(checkpointer);
    checkpointer->Start();
    checkpointer->Wait();
    EXPECT_EQ(checkpointer->TakeError(), "");
    EXPECT_EQ(CounterInMainFile(), 199);
}

TEST_F(WalCheckpointerTest, CommitsWhileAPassRunsAreNeverBlocked) {
    auto checkpointer = WalCheckpointer::Open(path_);
    ASSERT_TRUE(checkpointer);
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(Commit(round * 100 + i), SQLITE_OK) << sqlite3_errmsg(writer_);
        // No Wait here, so the next round's hundred commits may overlap this pass.
        checkpointer->Start();
    }
    checkpointer->Wait();
    EXPECT_EQ(checkpointer->TakeError(), "");
}

TEST_F(WalCheckpointerTest, StoreThatCannotBeOpened_NoCheckpointerAndSaysWhy) {
    support::LogLines log;
    // The directory "missing" is never created, and SQLite does not create parent directories.
    EXPECT_FALSE(WalCheckpointer::Open((dir_.Path() / "missing" / "prefs.db").string()));
    EXPECT_EQ(log.Count(LogLevel::Warning, "no background checkpoints"), 1u);
}

}  // namespace
}  // namespace engine
