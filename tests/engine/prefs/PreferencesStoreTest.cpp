/*
 * Exercises a key-value preferences store kept in an SQLite file, from plain reads and writes to
 * damaged files, refused writes and a killed process. Most cases open a store in a temporary
 * folder, close it by leaving a scope or by reset, then reopen it or query the file directly to
 * see what was saved. Commits run on a writer thread, so a case that needs its writes in the file
 * while the store stays open calls Checkpoint first. Captured log lines are checked as part of the
 * behaviour.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "support/LogLines.h"
#include "support/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Counts one entry for each store moved aside: the -wal and -shm files that SQLite keeps beside a
// database are passed over, so a copy with companions is still one copy.
std::vector<fs::path> DamagedCopies(const fs::path& dir) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".damaged-") != std::string::npos && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string ReadFile(const fs::path& path) {
    // A file that cannot be opened reads as an empty string; no error is raised.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is flushed and closed on return, so the next open of the
// path sees the finished file.
void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs SQL against a store file behind the store's back; returns the first column of the first row.
std::string RawQuery(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    // Opening creates the database when the path does not exist, which the cases that build a
    // store from bare SQL rely on.
    sqlite3_open(path.c_str(), &db);
    std::string result;
    sqlite3_exec(
        db, sql,
        [](void* out, int columns, char** values, char**) {
            // SQLite calls this once per row. A value is taken only while the result is still
            // empty, and an SQL NULL arrives as a null pointer, which must not be assigned to a
            // string.
            if (columns > 0 && values[0] && static_cast<std::string*>(out)->empty()) {
                *static_cast<std::string*>(out) = values[0];
            }
            // Any value but zero would make sqlite3_exec abort and skip the statements that follow
            // in the same string.
            return 0;
        },
        &result, nullptr);
    sqlite3_close(db);
    return result;
}

class PreferencesStoreTest : public ::testing::Test {
protected:
    // The cases log on purpose; support::LogLines checks what matters.
    void SetUp() override { Log::SetQuiet(true); }
    // The quiet setting is changed through a static call and so outlasts the fixture; it is
    // switched off again for the tests that follow.
    void TearDown() override { Log::SetQuiet(false); }

    // The name is fixed within the fixture's folder, so repeated OpenStore calls in one test reach
    // the same file.
    std::string StorePath() const { return (dir_.Path() / "prefs.db").string(); }
    std::unique_ptr<PreferencesStore> OpenStore() { return PreferencesStore::Open(StorePath()); }

    support::TempDir dir_{"prefs-test"};
};

// ---------------------------------------------------------------------------------------------
// Values of each type: read back, typed reads of the wrong type, survival across a reopen.

using StoredValue = std::variant<int, float, std::string>;

struct ValueCase {
    const char* name;
    StoredValue value;
};

class PreferencesStoreValueTest : public PreferencesStoreTest,
                                  public ::testing::WithParamInterface<ValueCase> {
protected:
    static void Set(PreferencesStore& store, const std::string& key, const StoredValue& value) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branches have to be if constexpr: the lambda is instantiated for all three
                // types, and a plain if would try to compile calls such as SetInt with a string.
                if constexpr (std::is_same_v<V, int>) store.SetInt(key, v);
                if constexpr (std::is_same_v<V, float>) store.SetFloat(key, v);
                if constexpr (std::is_same_v<V, std::string>) store.SetString(key, v);
            },
            value);
    }

    // The value reads back through its own getter; the other getters give their defaults.
    static void ExpectHolds(const PreferencesStore& store, const std::string& key, const StoredValue& value) {
        // A failed ASSERT leaves this helper only; the calling test carries on.
        ASSERT_TRUE(store.HasKey(key));
        if (const int* i = std::get_if<int>(&value)) {
            // The defaults 7, 7.f and "seven" match none of the values under test, so a getter
            // that falls back to its default cannot pass for one that read the value.
            EXPECT_EQ(store.GetInt(key, 7), *i);
        } else {
            EXPECT_EQ(store.GetInt(key, 7), 7) << "an int read of another type gives the default";
        }
        if (const float* f = std::get_if<float>(&value)) {
            const float read = store.GetFloat(key, 7.f);
            EXPECT_EQ(read, *f);
            // Negative zero compares equal to zero, so the sign is checked apart; otherwise -0.f
            // could come back as 0.f unnoticed.
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        } else {
            EXPECT_EQ(store.GetFloat(key, 7.f), 7.f) << "a float read of another type gives the default";
        }
        if (const std::string* s = std::get_if<std::string>(&value)) {
            EXPECT_EQ(store.GetString(key, "seven"), *s);
        } else {
            EXPECT_EQ(store.GetString(key, "seven"), "seven")
                << "a string read of another type gives the default";
        }
    }
};

TEST_P(PreferencesStoreValueTest, ReadsBackAndSurvivesReopen) {
    const StoredValue& value = GetParam().value;
    {
        // The inner scope closes this store before the second one opens, so the second check reads
        // from the file and not from the first store's memory.
        auto store = OpenStore();
        ASSERT_TRUE(store->IsPersistent());
        EXPECT_FALSE(store->HasKey("key"));
        Set(*store, "key", value);
        ExpectHolds(*store, "key", value);
    }
    auto reopened = OpenStore();
    ExpectHolds(*reopened, "key", value);
}

TEST_P(PreferencesStoreValueTest, OverwritesAValueOfAnotherType) {
    const StoredValue& value = GetParam().value;
    // The file is kept between rounds, so writing the previous value is itself an overwrite from
    // the second round on. For the value 0 the key goes 3, 0, then 2.5, 0, then "old", 0.
    for (const StoredValue& previous : {StoredValue(3), StoredValue(2.5f), StoredValue(std::string("old"))}) {
        auto store = OpenStore();
        Set(*store, "key", previous);
        Set(*store, "key", value);
        ExpectHolds(*store, "key", value);
        // Closed before the reopen, because a store that finds the file in use by another open
        // store falls back to memory.
        store.reset();
        ExpectHolds(*OpenStore(), "key", value);
    }
}

// StringEmbeddedNul passes its length because the constructor would otherwise stop at the NUL and
// test plain "a". StringQuotes would end the literal early if values were pasted into the SQL
// text. StringLong is bigger than the largest page SQLite allows, 65,536 bytes, so its row has to
// spill over several pages.
const ValueCase valueCases[] = {
    {"IntZero", 0},
    {"IntNegative", -1},
    {"IntMax", std::numeric_limits<int>::max()},
    {"IntMin", std::numeric_limits<int>::min()},
    {"FloatFraction", 1234.5678f},
    {"FloatNegativeZero", -0.f},
    {"FloatMax", std::numeric_limits<float>::max()},
    {"FloatDenormal", std::numeric_limits<float>::denorm_min()},
    {"StringEmpty", std::string()},
    {"StringUtf8", std::string("\xC3\xA9t\xC3\xA9 \xE2\x9C\x93")},
    {"StringEmbeddedNul", std::string("a\0b", 3)},
    {"StringQuotes", std::string("'); DROP TABLE prefs; --")},
    {"StringLong", std::string(200000, 'x')},
};
// The case name becomes part of the test name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Types, PreferencesStoreValueTest, ::testing::ValuesIn(valueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AbsentKeysGiveDefaults) {
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing", -1), -1);
    EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(store->GetString("missing", "none"), "none");
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetString("missing"), "");
}

TEST_F(PreferencesStoreTest, DeleteKeyAndDeleteAllPersist) {
    {
        auto store = OpenStore();
        store->SetInt("a", 1);
        store->SetFloat("b", 2.f);
        store->SetString("c", "3");
        store->DeleteKey("b");
        store->DeleteKey("never-set");
        EXPECT_TRUE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetFloat("b", -1.f), -1.f);
    }
    {
        auto store = OpenStore();
        EXPECT_EQ(store->GetInt("a"), 1);
        EXPECT_FALSE(store->HasKey("b"));
        EXPECT_EQ(store->GetString("c"), "3");
        store->DeleteAll();
        EXPECT_FALSE(store->HasKey("a"));
        EXPECT_FALSE(store->HasKey("c"));
        // Written after DeleteAll in the same session: the reopen below must find this key and
        // none of the deleted ones, which holds only if the two reach the file in order.
        store->SetInt("after", 5);
    }
    auto store = OpenStore();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("c"));
    EXPECT_EQ(store->GetInt("after"), 5);
}

TEST_F(PreferencesStoreTest, NonFiniteFloatsAreRefusedAndThePreviousValueKept) {
    auto store = OpenStore();
    store->SetFloat("MainWallet", 120.f);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        // A new capture for each bad value keeps the count local: one error for the key that has a
        // value and one for the key that has none.
        support::LogLines log;
        store->SetFloat("MainWallet", bad);
        store->SetFloat("Fresh", bad);
        EXPECT_EQ(store->GetFloat("MainWallet"), 120.f) << bad;
        EXPECT_FALSE(store->HasKey("Fresh")) << bad;
        EXPECT_EQ(log.Count(LogLevel::Error), 2u) << bad;
    }
    // Closing and reopening shows that the refused values did not reach the file either.
    store.reset();
    EXPECT_EQ(OpenStore()->GetFloat("MainWallet"), 120.f);
}

TEST_F(PreferencesStoreTest, CheckpointReturnsOnceCommittedAndTheLogIsFoldedInAfter) {
    // SQLite keeps its write-ahead log beside the database, under the same name with -wal added.
    const fs::path wal = StorePath() + "-wal";
    auto store = OpenStore();
    for (int i = 0; i < 100; ++i) store->SetInt("counter", i);
    EXPECT_EQ(store->GetInt("counter"), 99) << "reads see the latest write before it reaches the file";
    store->Checkpoint();
    // The fold runs on the writer's thread after the checkpoint returned; no reader may hold the
    // file meanwhile, or the log is folded in but not cut back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::error_code ec;
    // Given an error code, file_size returns the largest uintmax_t for a missing file and does not
    // throw, so the loop goes on until the log exists with length 0 or ten seconds have passed.
    while (fs::file_size(wal, ec) != 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(fs::file_size(wal), 0u);
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs WHERE key = 'counter'"), "99");
    // The store has to take writes again after its log was folded in and cut back.
    store->SetInt("counter", 100);
    EXPECT_EQ(store->GetInt("counter"), 100);
}

// The bound counts 1,100 log frames, each a 1,024-byte page with a 24-byte header, plus the
// 32-byte header of the log: 1,152,832 bytes. That leaves 100 pages of slack above the point where
// the writer folds.
TEST_F(PreferencesStoreTest, LogStaysSmallWithoutCalmPoints) {
    // 25,000 commits of a page each would leave a log of about 26 MB; the writer folds it in once it
    // passes 1,000 pages, however far behind the game's writes it runs.
    constexpr uintmax_t foldedLogBytes = 1100u * (1024u + 24u) + 32u;
    const fs::path wal = StorePath() + "-wal";
    auto store = OpenStore();
    support::LogLines log;
    uintmax_t largest = 0;
    std::error_code ec;
    for (int i = 0; i < 25000; ++i) {
        store->SetInt("counter", i);
        // Takes 100 samples over the loop. A missing log would read as the largest uintmax_t and
        // break the bound, so the file must exist from the moment the store is open.
        if (i % 250 == 0) largest = std::max(largest, fs::file_size(wal, ec));
    }
    largest = std::max(largest, fs::file_size(wal, ec));
    EXPECT_LE(largest, foldedLogBytes);
    EXPECT_EQ(store->GetInt("counter"), 24999);
    store->Checkpoint();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Text(LogLevel::Warning);
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs WHERE key = 'counter'"), "24999");
}

TEST_F(PreferencesStoreTest, TypeMismatchReadWarnsOncePerKey) {
    auto store = OpenStore();
    store->SetFloat("MainWallet", 3.f);
    support::LogLines log;
    EXPECT_EQ(store->GetInt("MainWallet", 9), 9);
    EXPECT_EQ(store->GetInt("MainWallet", 9), 9);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MainWallet"));
}

// ---------------------------------------------------------------------------------------------
// Damaged stores: moved aside, reported, replaced by a fresh store holding whatever still read.

struct DamageCase {
    const char* name;
    // Runs on the path of a closed store that holds LinearLevelIndex = 4.
    std::function<void(const fs::path&)> damage;
    const char* reason;  // part of the logged line
    int salvagedLevel;   // the level index read back from the damaged file, 0 when lost
};

class PreferencesStoreDamageTest : public PreferencesStoreTest,
                                   public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PreferencesStoreDamageTest, IsMovedAsideReportedAndReplaced) {
    {
        auto store = OpenStore();
        store->SetInt("LinearLevelIndex", 4);
    }
    GetParam().damage(StorePath());
    // Read after the damage and before the reopen, so the copy moved aside can be compared byte
    // for byte with what the store found.
    const std::string damagedBytes = ReadFile(StorePath());

    support::LogLines log;
    auto store = OpenStore();
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_GE(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, GetParam().reason)) << log.Text(LogLevel::Error);
    // A key that was not salvaged gives GetInt's own default, 0, which is why the table uses 0 for
    // a lost level.
    EXPECT_EQ(store->GetInt("LinearLevelIndex"), GetParam().salvagedLevel);

    const std::vector<fs::path> copies = DamagedCopies(dir_.Path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), damagedBytes) << "the damaged file is kept as it was";
    EXPECT_TRUE(log.Contains(LogLevel::Error, copies[0].filename().string()));

    store->SetInt("LinearLevelIndex", 1);
    store.reset();
    // The replacement has to be a sound store: opening it again logs no error and moves nothing
    // else aside, so there is still one copy.
    support::LogLines reopenLog;
    EXPECT_EQ(OpenStore()->GetInt("LinearLevelIndex"), 1);
    EXPECT_EQ(reopenLog.Count(LogLevel::Error), 0u);
    EXPECT_EQ(DamagedCopies(dir_.Path()).size(), 1u);
}

// The expected reason is matched as a substring of the logged errors. RenamedTable and
// ViewInPlaceOfTheTable both keep the row under another table name, but only the view still
// answers to prefs with key, type and value, so only there is level 4 read back.
const DamageCase damageCases[] = {
    {"GarbageBytes",
     [](const fs::path& path) {
         std::string garbage(8192, '\0');
         // A fixed formula gives the same garbage on each run. It starts with bytes 13 and 151,
         // which do not match the text an SQLite file begins with.
         for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
         WriteFile(path, garbage);
     },
     "not a database", 0},
    {"TextFile", [](const fs::path& path) { WriteFile(path, "{\"LinearLevelIndex\": 4}\n"); },
     "not a database", 0},
    {"ForeignTableLayout",
     [](const fs::path& path) {
         // The store's own file goes first, since CREATE TABLE would fail while a prefs table
         // exists.
         fs::remove(path);
         RawQuery(path, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y')");
     },
     "another program", 0},
    {"RenamedTable", [](const fs::path& path) { RawQuery(path, "ALTER TABLE prefs RENAME TO old_prefs"); },
     "no prefs table, only old_prefs", 0},
    {"ViewInPlaceOfTheTable",
     [](const fs::path& path) {
         RawQuery(path,
                  "ALTER TABLE prefs RENAME TO data;"
                  "CREATE VIEW prefs AS SELECT key, type, value FROM data");
     },
     "prefs is a view", 4},
    {"ScrambledSchemaPage",
     [](const fs::path& path) {
         // Keep the 100-byte file header, so SQLite takes it for a database, and wreck the rest of page 1.
         std::string bytes = ReadFile(path);
         // The upper bound keeps the loop inside a file shorter than 4,096 bytes.
         for (size_t i = 100; i < std::min<size_t>(bytes.size(), 4096); ++i)
             bytes[i] = static_cast<char>(0xA5);
         WriteFile(path, bytes);
     },
     "malformed", 0},
};
INSTANTIATE_TEST_SUITE_P(Kinds, PreferencesStoreDamageTest, ::testing::ValuesIn(damageCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, PartlyDamagedStoreKeepsEveryRowThatStillReads) {
    constexpr int keyCount = 3000;
    // Adding 100000 gives all keys the same width, key100000 to key102999, so their order as text
    // is their order by number.
    auto keyOf = [](int i) { return Concat("key", 100000 + i); };
    auto valueOf = [](int i) { return Concat("value of ", i, " ", std::string(80, 'v')); };
    {
        auto store = OpenStore();
        for (int i = 0; i < keyCount; ++i) store->SetString(keyOf(i), valueOf(i));
    }
    // Overwrite one page in the middle of the file.
    std::string bytes = ReadFile(StorePath());
    // An SQLite header stores the page size at offset 16 with the high byte first: bytes 4 and 0
    // give 4 * 256 = 1024. The casts keep a byte of 0x80 or more from turning negative before the
    // shift.
    const size_t pageSize =
        (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
    const size_t pages = bytes.size() / pageSize;
    // With more than 20 pages, the one overwritten page is less than a twentieth of the file,
    // which leaves room for the nine-tenths check further down.
    ASSERT_GT(pages, 20u);
    // The page index is multiplied by the page size, so the junk covers exactly one page and its
    // neighbours stay whole.
    for (size_t i = 0; i < pageSize; ++i) bytes[(pages / 2) * pageSize + i] = static_cast<char>(i * 31);
    WriteFile(StorePath(), bytes);

    support::LogLines log;
    auto store = OpenStore();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged"));
    EXPECT_EQ(DamagedCopies(dir_.Path()).size(), 1u);
    int kept = 0;
    for (int i = 0; i < keyCount; ++i) {
        // A lost key is skipped here, but a key that is present must have its full value: a row is
        // salvaged whole or not at all.
        if (!store->HasKey(keyOf(i))) continue;
        ++kept;
        EXPECT_EQ(store->GetString(keyOf(i)), valueOf(i));
    }
    // Some rows must be gone, or the overwrite hit nothing that matters. Together with the next
    // check this allows 2,701 to 2,999 kept rows out of 3,000.
    EXPECT_LT(kept, keyCount);
    EXPECT_GT(kept, keyCount * 9 / 10) << "rows on both sides of the damaged page are salvaged";
    EXPECT_TRUE(log.Contains(LogLevel::Error, Concat(kept, " value(s)")));

    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetString(keyOf(0)), valueOf(0));
    // The new file must hold exactly the rows counted above, so the salvage was written to disk
    // and not just held in memory.
    EXPECT_EQ(RawQuery(StorePath(), "SELECT count(*) FROM prefs"), ToString(kept));
}

TEST_F(PreferencesStoreTest, RowWhoseValueDoesNotMatchItsTypeIsSkipped) {
    {
        auto store = OpenStore();
        store->SetInt("good", 1);
        store->SetInt("bad", 2);
    }
    // Changes the value and leaves the type column alone, so the row still claims to be an int
    // while it holds text.
    RawQuery(StorePath(), "UPDATE prefs SET value = 'two' WHERE key = 'bad'");
    support::LogLines log;
    auto store = OpenStore();
    EXPECT_EQ(store->GetInt("good"), 1);
    EXPECT_FALSE(store->HasKey("bad"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"bad\""));
    EXPECT_TRUE(DamagedCopies(dir_.Path()).empty()) << "one odd row does not make the file damaged";
}

// ---------------------------------------------------------------------------------------------
// Stores that merely cannot be written now: left exactly as they are, their progress shown, the
// run played in memory with one logged line.

// Undoes a fault when called.
using Undo = std::function<void()>;

struct UnwritableCase {
    const char* name;
    // Applies the condition to a closed store and returns the action that lifts it, which the test
    // calls once its own store is closed.
    std::function<Undo(const fs::path& store)> apply;
    // False for FileOfAnotherUser, where the file cannot be read and there is no saved level to
    // show.
    bool showsProgress;
};

class PreferencesStoreUnwritableTest : public PreferencesStoreTest,
                                       public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(PreferencesStoreUnwritableTest, IsLeftAsItIsAndItsProgressShown) {
    {
        auto store = OpenStore();
        store->SetInt("LinearLevelIndex", 4);
    }
    const Undo undo = GetParam().apply(StorePath());
    // Read after the condition is applied, because NewerSaveFormat changes the file itself.
    const std::string bytes = ReadFile(StorePath());
    {
        support::LogLines log;
        auto store = OpenStore();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Text(LogLevel::Error);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
        if (GetParam().showsProgress) {
            EXPECT_EQ(store->GetInt("LinearLevelIndex"), 4) << log.Text(LogLevel::Error);
        }
        store->SetInt("LinearLevelIndex", 9);
        EXPECT_EQ(store->GetInt("LinearLevelIndex"), 9) << "the run plays on with what it sets";
        store->Checkpoint();
    }
    // Compared before undo runs, since undoing NewerSaveFormat writes to the file again.
    EXPECT_EQ(ReadFile(StorePath()), bytes) << "nothing is written over the store";
    undo();
    EXPECT_TRUE(DamagedCopies(dir_.Path()).empty());
    support::LogLines log;
    // The saved level 4 must come back; the 9 set during the run lived in memory and went with
    // that store.
    EXPECT_EQ(OpenStore()->GetInt("LinearLevelIndex"), 4);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Text(LogLevel::Error);
}

// Root may write anywhere: a read-only folder only binds once the test runs as somebody else.
Undo AsNobodyIn(const fs::path& folder, mode_t mode) {
    const fs::perms old = fs::status(folder).permissions();
    chmod(folder.c_str(), mode);
    // The mode is changed above while the process still has its first identity. Only the effective
    // user id is given up, so the process can take root back later; a run that did not start as
    // root keeps its id and is bound by the mode alone.
    const bool wasRoot = geteuid() == 0;
    if (wasRoot) {
        EXPECT_EQ(seteuid(65534), 0);
    }
    // Captures by value, because the locals are gone when the undo runs. Root is regained before
    // the permissions are restored, as the substitute user does not own the folder.
    return [=] {
        if (wasRoot) {
            EXPECT_EQ(seteuid(0), 0);
        }
        fs::permissions(folder, old);
    };
}

const UnwritableCase unwritableCases[] = {
    {"ReadOnlyFolder", [](const fs::path& store) { return AsNobodyIn(store.parent_path(), 0555); }, true},
    {"FullDisk",
     [](const fs::path&) -> Undo {
         // Not a byte more may be written: the shared-memory index cannot be made.
         rlimit old{};
         getrlimit(RLIMIT_FSIZE, &old);
         rlimit none = old;
         // Only the soft limit drops. The hard limit stays, so the old value can be restored
         // without special rights.
         none.rlim_cur = 0;
         setrlimit(RLIMIT_FSIZE, &none);
         // Writing past the limit raises SIGXFSZ, whose default action ends the process. With the
         // signal ignored the write fails with an error, which is what the store has to handle.
         auto* oldHandler = signal(SIGXFSZ, SIG_IGN);
         return [=] {
             // The limit goes back before the handler, so there is no moment when a write could
             // meet both the zero limit and the default action.
             setrlimit(RLIMIT_FSIZE, &old);
             signal(SIGXFSZ, oldHandler);
         };
     },
     true},
    {"FileOfAnotherUser",
     [](const fs::path& store) -> Undo {
         chmod(store.c_str(), 0600);
         // The folder is opened to everybody, which leaves the file's own 0600 mode as the thing
         // that keeps the other user out.
         const Undo asNobody = AsNobodyIn(store.parent_path(), 0777);
         return [=] {
             // The first identity comes back before the chmod, which is allowed only to the file's
             // owner or root.
             asNobody();
             chmod(store.c_str(), 0644);
         };
     },
     false},
    {"AnotherRunningGameUsesIt",
     [](const fs::path& store) -> Undo {
         // std::function needs a callable it can copy, and a lambda that owns a unique_ptr cannot
         // be copied, so the open store sits behind a shared_ptr. It keeps the file in use until
         // undo resets it.
         auto first =
             std::make_shared<std::unique_ptr<PreferencesStore>>(PreferencesStore::Open(store.string()));
         return [first] { first->reset(); };
     },
     true},
    {"NewerSaveFormat",
     [](const fs::path& store) -> Undo {
         // Raises the format number one past what this build knows and leaves the rows alone, so
         // the saved level can still be shown.
         RawQuery(store, Concat("PRAGMA user_version = ", PreferencesStore::FormatVersion + 1).c_str());
         return [=] {
             RawQuery(store, Concat("PRAGMA user_version = ", PreferencesStore::FormatVersion).c_str());
         };
     },
     true},
};
INSTANTIATE_TEST_SUITE_P(Faults, PreferencesStoreUnwritableTest, ::testing::ValuesIn(unwritableCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, EmptyFileIsReportedAndAFreshStoreMadeInIt) {
    // Leaves a file of length zero in place, which the store reports with a warning, unlike a path
    // with no file.
    WriteFile(StorePath(), "");
    support::LogLines log;
    auto store = OpenStore();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "empty (0 bytes)"));
    EXPECT_TRUE(store->IsPersistent());
    store->SetInt("LinearLevelIndex", 2);
    store.reset();
    EXPECT_EQ(OpenStore()->GetInt("LinearLevelIndex"), 2);
}

TEST_F(PreferencesStoreTest, ValueReplacedByAnotherTypeIsCopiedAsideFirst) {
    {
        auto store = OpenStore();
        store->SetString("LinearLevelIndex", "4");
        store->SetInt("Odd", 1);
        store->SetInt("Same", 1);
    }
    RawQuery(StorePath(), "UPDATE prefs SET value = 'seven' WHERE key = 'Odd'");
    {
        support::LogLines log;
        auto store = OpenStore();
        store->SetInt("LinearLevelIndex", 5);
        store->SetInt("Odd", 2);
        store->SetInt("Same", 2);
        // LinearLevelIndex goes from string to int, and Odd is marked int but holds text, so both
        // old values are copied aside. Same goes from int to int and is not: two warnings, two
        // rows.
        EXPECT_EQ(log.Count(LogLevel::Warning, "prefs_replaced"), 2u) << log.Text(LogLevel::Warning);
    }
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs_replaced WHERE key = 'LinearLevelIndex'"), "4");
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs_replaced WHERE key = 'Odd'"), "seven");
    EXPECT_EQ(RawQuery(StorePath(), "SELECT count(*) FROM prefs_replaced"), "2")
        << "a value of the same type is not copied";
    EXPECT_EQ(OpenStore()->GetInt("LinearLevelIndex"), 5);
}

TEST_F(PreferencesStoreTest, RewriteAfterAFailedWriteKeepsWhatItReplaces) {
    {
        auto store = OpenStore();
        store->SetString("Wallet", "120");
        store->SetInt("Odd", 1);
    }
    RawQuery(StorePath(), "UPDATE prefs SET value = 'seven' WHERE key = 'Odd'");
    // Opened before the lock is taken, so the store is a persistent one whose later commit fails,
    // not one that falls back to memory at the start.
    auto store = OpenStore();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once without changing anything, so the ROLLBACK
    // below has nothing to undo but the lock.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->SetFloat("Wallet", 120.f);
    store->Checkpoint();  // the commit fails while the other writer holds the lock
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    store->Checkpoint();  // rewrites the whole table
    // The failed commit did not save the copy of "120", so the rewrite has to make that copy
    // before it puts the float in place.
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs_replaced WHERE key = 'Wallet'"), "120");
    // Odd was not set in this session; its unreadable row is skipped on opening and would vanish
    // when the whole table is rewritten, so it has to be copied aside too.
    EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs_replaced WHERE key = 'Odd'"), "seven");
}

// Every earlier format of the file, as the game wrote it, opens with its values and is brought up to date.
TEST_F(PreferencesStoreTest, OpensAStoreOfEveryEarlierFormat) {
    for (int format = 0; format < PreferencesStore::FormatVersion; ++format) {
        SCOPED_TRACE(Concat("format ", format));
        const std::string fixture = Concat(RUNNER_TEST_DATA_DIR, "/prefs/format-", format, ".sql");
        // Raising FormatVersion without adding a fixture for the format it replaces stops here.
        ASSERT_TRUE(fs::exists(fixture)) << "each format keeps a fixture";
        // The round before left a store of the current format at this path, and the fixture's SQL
        // has to run in a new file.
        fs::remove(StorePath());
        RawQuery(StorePath(), ReadFile(fixture).c_str());
        // A new SQLite file starts with user_version 0, so for later formats the fixture must set
        // the number itself.
        ASSERT_EQ(RawQuery(StorePath(), "PRAGMA user_version"), ToString(format));

        support::LogLines log;
        auto store = OpenStore();
        EXPECT_TRUE(store->IsPersistent());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Text(LogLevel::Error);
        EXPECT_EQ(store->GetInt("LinearLevelIndex"), 12);
        EXPECT_EQ(store->GetFloat("MainWallet"), 1520.5f);
        EXPECT_EQ(store->GetString("LastOfferShown"), "DoubleIncome");
        // Replaces an int by a string to show that copying aside also works in a file that began
        // in an older format.
        store->SetString("LinearLevelIndex", "replaced");
        store.reset();
        EXPECT_EQ(RawQuery(StorePath(), "PRAGMA user_version"), ToString(PreferencesStore::FormatVersion));
        EXPECT_EQ(RawQuery(StorePath(), "SELECT value FROM prefs_replaced WHERE key = 'LinearLevelIndex'"),
                  "12");
        // This key was not touched after the upgrade, so it shows that the upgraded file kept its
        // old rows.
        EXPECT_EQ(OpenStore()->GetInt("FullyCompletedLevelCount"), 11);
    }
}

TEST_F(PreferencesStoreTest, UnusableFolderFallsBackToMemory) {
    // Root may write anywhere, so make the parent a regular file instead of a read-only folder.
    const fs::path blocker = dir_.Path() / "not-a-folder";
    WriteFile(blocker, "x");
    support::LogLines log;
    auto store = PreferencesStore::Open((blocker / "prefs.db").string());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
    store->SetInt("a", 3);
    store->SetString("b", "x");
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(store->GetString("b"), "x");
    // With no file behind the store, Checkpoint still has to return.
    store->Checkpoint();
    EXPECT_EQ(ReadFile(blocker), "x");
}

TEST_F(PreferencesStoreTest, StoreHeldByAnotherProcessIsLeftAlone) {
    {
        auto store = OpenStore();
        store->SetInt("LinearLevelIndex", 6);
    }
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    // In a database with a write-ahead log, BEGIN EXCLUSIVE alone still lets others read. The
    // exclusive locking mode shuts readers out as well, so the store cannot even load its values.
    ASSERT_EQ(
        sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        support::LogLines log;
        auto store = OpenStore();
        EXPECT_FALSE(store->IsPersistent());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "in memory"));
        // A locked file must not be taken for a damaged one: moving it aside would pull it from
        // under its holder.
        EXPECT_TRUE(DamagedCopies(dir_.Path()).empty());
    }
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    // In exclusive locking mode a commit does not give up the file; closing the connection does.
    sqlite3_close(other);
    EXPECT_EQ(OpenStore()->GetInt("LinearLevelIndex"), 6);
}

TEST_F(PreferencesStoreTest, WriteThatCannotCommitIsKeptAndSavedLater) {
    auto store = OpenStore();
    store->SetInt("money", 1);
    // The writer thread may still be committing that write; the lock below must not race it.
    store->Checkpoint();

    // A second writer holding the write lock makes our commits fail at once (no busy wait).
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(StorePath().c_str(), &other), SQLITE_OK);
    // Applies to this second connection only: it waits up to five seconds for the lock if the
    // store's writer thread is still folding in its log after the checkpoint.
    sqlite3_busy_timeout(other, 5000);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        support::LogLines log;
        store->SetInt("money", 2);
        store->SetString("name", "kept");
        store->DeleteKey("gone");
        EXPECT_EQ(store->GetInt("money"), 2) << "the game keeps playing with the value it set";
        EXPECT_EQ(store->GetString("name"), "kept");
        store->Checkpoint();
        // Writes the value the key already has and checkpoints again while the lock is held, so
        // the commit has a second chance to fail and the error must not be logged twice.
        store->SetInt("money", 2);
        store->Checkpoint();
        EXPECT_EQ(log.Count(LogLevel::Error), 1u) << "one report for the failure, not one per write";
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    support::LogLines log;
    // One new write after the lock is gone. The checkpoint must also bring in the earlier money
    // and name writes, which the reopened store is asked for below.
    store->SetInt("level", 3);
    store->Checkpoint();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "accepts writes again"));
    store.reset();
    auto reopened = OpenStore();
    EXPECT_EQ(reopened->GetInt("money"), 2);
    EXPECT_EQ(reopened->GetString("name"), "kept");
    EXPECT_EQ(reopened->GetInt("level"), 3);
}

// A child process writes a burst of keys, reporting the last write before each checkpoint once
// the checkpoint returns; it is killed mid-burst. Every write up to the last reported checkpoint must
// be in the store afterwards, the writes after it may be lost only from the end (the file holds an
// unbroken run of them), and the file must be sound.
TEST_F(PreferencesStoreTest, EveryWriteBeforeACheckpointSurvivesAKill) {
    constexpr int killAfter = 3000;
    constexpr int writesBetweenCheckpoints = 250;
    int fds[2];
    // The pipe carries the child's progress to the parent, one int for each checkpoint that
    // returned.
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Log::SetQuiet(true);
        auto store = PreferencesStore::Open(StorePath());
        for (int i = 0; i < 1000000; ++i) {
            // The numbered key is written before the counter, so a file whose counter says N
            // should also hold key0 to keyN.
            store->SetInt(Concat("key", i), i);
            store->SetInt("counter", i);
            if ((i + 1) % writesBetweenCheckpoints != 0) continue;
            store->Checkpoint();
            // Reported after Checkpoint returns and not before, so a number the parent reads
            // stands for writes already committed. A failed write to the pipe ends the burst.
            if (write(fds[1], &i, sizeof i) != sizeof i) break;
        }
        // _exit leaves without running destructors or exit handlers, so the child does not remove
        // the temporary folder or finish the test run it inherited from the fork.
        _exit(0);
    }
    // The parent's copy of the write end must be closed, or the read below would wait for ever
    // after the child is gone.
    close(fds[1]);
    // Starting at -1 makes the first expected report -1 + 250 = 249, the index of the 250th write.
    int last = -1;
    int reported;
    while (read(fds[0], &reported, sizeof reported) == sizeof reported) {
        ASSERT_EQ(reported, last + writesBetweenCheckpoints);
        last = reported;
        // Reports come as 249, 499 and so on. 2999 is still below the limit, so the first kill is
        // sent at 3249; the loop then drains what is left in the pipe. Repeated kills are
        // harmless, as the child's process id stays taken until waitpid.
        if (reported >= killAfter) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    // Waits until the child is really gone, so that it no longer holds the file when the store is
    // opened here.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child finished its burst before the kill";
    ASSERT_GE(last, killAfter);

    EXPECT_EQ(RawQuery(StorePath(), "PRAGMA integrity_check"), "ok");
    support::LogLines log;
    auto store = OpenStore();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    const int counter = store->GetInt("counter", -1);
    // The counter may be ahead of the last report, because writes made after that checkpoint can
    // have been committed before the kill.
    EXPECT_GE(counter, last);
    int missing = 0;
    // The default of -1 equals no index, so an absent key and a wrong value both count as missing.
    // One hole anywhere up to the counter breaks the unbroken run.
    for (int i = 0; i <= counter; ++i) missing += store->GetInt(Concat("key", i), -1) != i;
    EXPECT_EQ(missing, 0) << "of " << counter + 1 << " writes up to the last one in the file";
    store.reset();
    EXPECT_EQ(RawQuery(StorePath(), "PRAGMA integrity_check"), "ok");
}

// ---------------------------------------------------------------------------------------------

TEST(PrefsTest, InstalledStoreServesTheFacadeAndAMemoryStoreStandsInOtherwise) {
    Prefs::Install(nullptr);
    {
        support::LogLines log;
        Prefs::SetInt("a", 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
        EXPECT_FALSE(Prefs::Store().IsPersistent());
        EXPECT_EQ(Prefs::GetInt("a"), 1);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the stand-in is made once";
    }
    auto store = PreferencesStore::InMemory();
    store->SetString("name", "installed");
    // Install takes over ownership, so this plain pointer is how the test still reaches the store;
    // it is used only until the last Install call.
    PreferencesStore* raw = store.get();
    Prefs::Install(std::move(store));
    EXPECT_EQ(&Prefs::Store(), raw);
    EXPECT_EQ(Prefs::GetString("name"), "installed");
    EXPECT_FALSE(Prefs::HasKey("a"));
    Prefs::SetFloat("f", 0.5f);
    EXPECT_EQ(raw->GetFloat("f"), 0.5f);
    Prefs::DeleteAll();
    EXPECT_FALSE(raw->HasKey("name"));
    // The installed store lives behind static calls and would otherwise remain for tests that run
    // later in this process.
    Prefs::Install(nullptr);
}

}  // namespace
}  // namespace engine
