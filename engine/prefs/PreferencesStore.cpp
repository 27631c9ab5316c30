#include "engine/prefs/PreferencesStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <variant>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteHandles.h"
#include "engine/prefs/StoreLock.h"
#include "engine/prefs/StoreWriter.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

using Value = PreferencesStore::Value;

// Stored in the type column; the value column keeps SQLite's own storage class to match.
enum ValueType : int { IntType = 0, FloatType = 1, StringType = 2 };

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Mirror = std::unordered_map<std::string, Value, StringHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, StringHash, std::equal_to<>>;

constexpr const char* MemoryPath = ":memory:";
constexpr const char* SelectAll = "SELECT key, type, value FROM prefs";
// Another process finishing a write holds the file for moments; wait that long before calling it busy.
constexpr int OpenBusyTimeoutMs = 500;

// One step for every change of the file's layout, so that a store of any earlier format is brought
// up to date step by step. The format is kept in the file header's user_version.
struct Migration {
    int toFormat;
    const char* sql;
};
constexpr Migration Migrations[] = {
    // A value overwritten by one of another type is copied here first.
    {1,
     "CREATE TABLE IF NOT EXISTS prefs_replaced(key TEXT NOT NULL, type INTEGER NOT NULL, value,"
     " replacedAt TEXT NOT NULL)"},
};
static_assert(std::size(Migrations) == PreferencesStore::FormatVersion);
// A log that could not be folded in (someone else reading the file) is cut back to this size when it
// starts again.
constexpr const char* LimitLogSize = "PRAGMA journal_size_limit=4194304";

// First column of the first row as text; false when the statement fails.
bool QueryText(sqlite3* db, const char* sql, std::string& out) {
    Statement stmt = Prepare(db, sql);
    if (!stmt) return false;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        out = text ? text : "";
        return true;
    }
    out.clear();
    return rc == SQLITE_DONE;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// A row of (key, type, value) whose value matches its declared type; empty for anything else.
std::optional<Value> DecodeRow(sqlite3_stmt* stmt) {
    const int storage = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int64(stmt, 1)) {
        case IntType: {
            if (storage != SQLITE_INTEGER) return std::nullopt;
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                return std::nullopt;
            return Value(static_cast<int>(v));
        }
        case FloatType:
            if (storage != SQLITE_FLOAT) return std::nullopt;
            return Value(static_cast<float>(sqlite3_column_double(stmt, 2)));
        case StringType:
            if (storage != SQLITE_TEXT) return std::nullopt;
            return Value(ColumnText(stmt, 2));
        default:
            return std::nullopt;
    }
}

const char* TypeName(const Value& value) {
    static const char* const names[] = {"an int", "a float", "a string"};
    return names[value.index()];
}

// SQLite's own word that the file is damaged; anything else (full disk, I/O or permission errors, a
// busy file) may pass, and the file must be kept as it is.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Why a store could not be used, which decides what may be done with its file.
struct OpenFailure {
    enum Kind {
        Unavailable,  // cannot be used now; left untouched
        Damaged,      // moved aside
        Newer,        // written by a newer game; shown, never written
    };
    Kind kind = Unavailable;
    std::string reason;
};

enum class Access { ReadWrite, ReadOnly };

// Runs the steps from `format` on, each in a transaction with its format number; an error code or SQLITE_OK.
int Migrate(sqlite3* db, int format) {
    for (const Migration& step : Migrations) {
        if (step.toFormat <= format) continue;
        const std::string stamp = Concat("PRAGMA user_version = ", step.toFormat);
        if (Exec(db, "BEGIN IMMEDIATE") && Exec(db, step.sql) && Exec(db, stamp.c_str()) &&
            Exec(db, "COMMIT"))
            continue;
        const int code = sqlite3_extended_errcode(db);
        Exec(db, "ROLLBACK");
        return code;
    }
    return SQLITE_OK;
}

// The store as a URI that SQLite reads without locks or a log, for a file nobody may change.
std::string ImmutableUri(const std::string& path) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::string_view("/._-~").find(c) != std::string_view::npos) {
            uri += c;
        } else {
            uri += '%';
            uri += Hex[byte >> 4];
            uri += Hex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

// A warning, not an error: SQLite makes the file before its first commit, so a game killed while it
// first starts leaves one too.
void ReportEmptyFile(const std::string& path) {
    std::error_code ec;
    if (fs::is_regular_file(path, ec) && fs::file_size(path, ec) == 0 && !ec)
        LogWarning("prefs: ", path,
                   " is empty (0 bytes): a first start was cut short, or the file was emptied;"
                   " no progress could be read from it");
}

// Reads whatever rows still decode from a store that failed its checks. A damaged page stops a
// scan, so the table is walked from both ends to reach the rows on either side of it.
Mirror Salvage(const std::string& path) {
    Mirror rows;
    for (const int flags : {SQLITE_OPEN_READWRITE, SQLITE_OPEN_READONLY}) {
        sqlite3* raw = nullptr;
        sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        Connection db(raw);
        if (!db) continue;
        // Leave the damaged file exactly as found.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        bool opened = false;
        for (const char* sql : {"SELECT key, type, value FROM prefs ORDER BY key ASC",
                                "SELECT key, type, value FROM prefs ORDER BY key DESC"}) {
            Statement stmt = Prepare(db.get(), sql);
            if (!stmt) continue;
            opened = true;
            while (sqlite3_step(stmt.get()) == SQLITE_ROW) {
                if (std::optional<Value> value = DecodeRow(stmt.get()))
                    rows.try_emplace(ColumnText(stmt.get(), 0), *value);
            }
        }
        if (opened) break;
    }
    return rows;
}

std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &utc);
    return buf;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// Renames the store and its companion files to "<path>.damaged-<timestamp>"; empty on failure.
std::string MoveAside(const std::string& path) {
    std::string target = path + ".damaged-" + Timestamp();
    for (int n = 2; Exists(target); ++n) target = Concat(path, ".damaged-", Timestamp(), "-", n);
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        LogError("prefs: could not move ", path, " aside: ", ec.message());
        return {};
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string companion = path + suffix;
        if (!Exists(companion)) continue;
        fs::rename(companion, target + suffix, ec);
        if (ec) LogError("prefs: could not move ", companion, " aside: ", ec.message());
    }
    return target;
}

}  // namespace
struct PreferencesStore::Impl {
    // Released last, once the writer below has closed the file.
    StoreLock lock;
    // The connection until the store is checked and read; then the writer's.
    Connection db;
    std::string path;
    bool persistent = false;
    // Every value as the game last set it, whether or not it has reached the file yet. Reads come
    // from here: a lookup is a hash probe instead of a statement step, and the game reads its keys
    // on every use.
    Mirror values;
    // Rows that did not decode when the store was read: still in the file, copied aside before
    // anything replaces them.
    KeySet mismatchedKeys;
    mutable KeySet typeWarnings;
    // Null only for a store that SQLite could not even allocate in memory: the values alone serve.
    std::unique_ptr<StoreWriter> writer;

    // Opens and checks a store; null with `failure` set when it is unusable. A read-only store only
    // serves its values to be copied.
    static std::unique_ptr<Impl> Connect(const std::string& path, Access access, OpenFailure& failure);
    // A store in memory holding `rows`.
    static std::unique_ptr<Impl> Memory(Mirror rows);
    // The values of `path` in a store in memory: the file is read, never written. `why` says in the
    // one line logged why the file cannot be written.
    static std::unique_ptr<Impl> ReadOnlyView(const std::string& path, std::string_view why);

    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Put(std::string_view key, Value value);
    void Erase(std::string_view key);
    void EraseAll();
    // Stores `rows` in a store that holds nothing yet.
    void Fill(Mirror rows);
    void Checkpoint();
    bool IsSaved() const { return writer && !writer->IsBehind(); }

private:
    void Push(StoreWriter::Change change);
    bool LoadValues();
};

std::unique_ptr<PreferencesStore::Impl> PreferencesStore::Impl::Connect(const std::string& path,
                                                                        Access access, OpenFailure& failure) {
    const bool readOnly = access == Access::ReadOnly;
    sqlite3* raw = nullptr;
    const int openCode = sqlite3_open_v2(
        path.c_str(), &raw,
        readOnly ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
        nullptr);
    auto impl = std::make_unique<Impl>();
    impl->db.reset(raw);
    impl->path = path;
    impl->persistent = path != MemoryPath;
    sqlite3* db = raw;
    auto fail = [&](std::string_view what, int code = SQLITE_OK) -> std::unique_ptr<Impl> {
        if (code == SQLITE_OK) code = db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM;
        failure.kind = IsDamage(code) ? OpenFailure::Damaged : OpenFailure::Unavailable;
        failure.reason = Concat(what, ": ", db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        return nullptr;
    };
    auto refuse = [&](OpenFailure::Kind kind, std::string reason) -> std::unique_ptr<Impl> {
        failure.kind = kind;
        failure.reason = std::move(reason);
        return nullptr;
    };
    if (openCode != SQLITE_OK) return fail("cannot open");
    sqlite3_busy_timeout(db, OpenBusyTimeoutMs);
    // Until the checks pass, closing must not fold a log into a file that may be damaged.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Check before changing anything, so that a file found damaged is moved aside as it was.
    std::string check;
    if (!QueryText(db, "PRAGMA integrity_check", check)) return fail("cannot read");
    if (check != "ok") {
        std::replace(check.begin(), check.end(), '\n', ' ');
        return refuse(OpenFailure::Damaged, "integrity check failed: " + check);
    }
    std::string kind;
    std::string others;
    std::string version;
    if (!QueryText(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", kind) ||
        !QueryText(db, "SELECT group_concat(name, ', ') FROM sqlite_schema WHERE name NOT LIKE 'sqlite%'",
                   others) ||
        !QueryText(db, "PRAGMA user_version", version)) {
        return fail("cannot read");
    }
    if (kind.empty() && !others.empty())
        return refuse(OpenFailure::Damaged, Concat("it holds no prefs table, only ", others));
    if (!kind.empty() && kind != "table")
        return refuse(OpenFailure::Damaged, Concat("prefs is a ", kind, ", not a table"));
    if (!kind.empty() && !Prepare(db, SelectAll))
        return refuse(OpenFailure::Damaged,
                      Concat("the prefs table is laid out for another program (", ErrorText(db), ")"));
    const int format = std::atoi(version.c_str());
    if (readOnly) {
        if (!kind.empty() && !impl->LoadValues()) return fail("unreadable table");
        return impl;
    }
    if (format > FormatVersion) {
        return refuse(
            OpenFailure::Newer,
            Concat("it is in save format ", format,
                   ", written by a newer version of the game; this one knows up to ", FormatVersion));
    }

    // Small pages for a small store: each commit appends one page to the log, so a commit writes a
    // quarter of what the default size costs, and checkpoints shrink alike. Only new files take it.
    Exec(db, "PRAGMA page_size=1024");
    std::string mode;
    if (!QueryText(db, "PRAGMA journal_mode=WAL", mode)) return fail("cannot configure");
    if (impl->persistent && mode != "wal")
        LogWarning("prefs: ", path, " runs in journal mode ", mode, ", not wal");
    if (!Exec(db, "PRAGMA synchronous=NORMAL")) return fail("cannot configure");
    // The writer folds the log in itself, off the game's thread.
    sqlite3_wal_autocheckpoint(db, 0);
    Exec(db, LimitLogSize);
    if (!Exec(db,
              "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)"
              " WITHOUT ROWID")) {
        return fail("cannot create the table");
    }
    if (const int code = Migrate(db, format); code != SQLITE_OK)
        return fail("cannot bring the save format up to date", code);
    if (!kind.empty() && format < FormatVersion)
        LogInfo("prefs: ", path, " brought from save format ", format, " to ", FormatVersion);
    if (!impl->LoadValues()) return fail("unreadable table");

    sqlite3_busy_timeout(db, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    impl->writer = StoreWriter::Start(
        impl->db, path, impl->persistent, StoreWriter::Values(impl->values.begin(), impl->values.end()),
        StoreWriter::Keys(impl->mismatchedKeys.begin(), impl->mismatchedKeys.end()));
    if (!impl->writer) return fail("unreadable table");
    return impl;
}

bool PreferencesStore::Impl::LoadValues() {
    Statement select = Prepare(db.get(), SelectAll);
    if (!select) return false;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        if (std::optional<Value> value = DecodeRow(select.get())) {
            values.emplace(std::move(key), std::move(*value));
        } else {
            LogError("prefs: ", path, ": the value under \"", key, "\" does not match its type; ignored");
            mismatchedKeys.emplace(std::move(key));
        }
    }
    return rc == SQLITE_DONE;
}

std::unique_ptr<PreferencesStore::Impl> PreferencesStore::Impl::Memory(Mirror rows) {
    OpenFailure failure;
    std::unique_ptr<Impl> impl = Connect(MemoryPath, Access::ReadWrite, failure);
    if (!impl) {
        // Only when SQLite cannot allocate: the values alone still serve, and are reported unsaved.
        LogError("prefs: cannot create an in-memory store (", failure.reason, ")");
        impl = std::make_unique<Impl>();
        impl->path = MemoryPath;
    }
    impl->Fill(std::move(rows));
    return impl;
}

std::unique_ptr<PreferencesStore::Impl> PreferencesStore::Impl::ReadOnlyView(const std::string& path,
                                                                             std::string_view why) {
    OpenFailure failure;
    std::unique_ptr<Impl> file = Connect(path, Access::ReadOnly, failure);
    // Reading a log needs its shared-memory index, which a full disk or a read-only folder may not
    // allow; with no log to read, the file alone holds every value and is read as it lies.
    const std::string log = path + "-wal";
    std::error_code ec;
    if (!file && (!Exists(log) || fs::file_size(log, ec) == 0)) {
        OpenFailure asFile;
        file = Connect(ImmutableUri(path), Access::ReadOnly, asFile);
    }
    if (!file) {
        LogError("prefs: cannot use ", path, " (", why, "; ", failure.reason,
                 "); preferences are kept in memory for this run and will not be saved");
        return Memory({});
    }
    LogError("prefs: ", path, " cannot be written (", why, "); its ", file->values.size(),
             " value(s) are shown, changes are kept in memory for this run and the file is left as it is");
    return Memory(std::move(file->values));
}

template <class T>
T PreferencesStore::Impl::Get(std::string_view key, T defaultValue) const {
    const auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    if (!typeWarnings.contains(key)) {
        typeWarnings.emplace(key);
        LogWarning("prefs: \"", key, "\" holds ", TypeName(it->second), ", read as ", TypeName(Value(T{})),
                   "; the default is used");
    }
    return defaultValue;
}

void PreferencesStore::Impl::Push(StoreWriter::Change change) {
    if (!writer) return;
    for (StoreWriter::Report& report : writer->TakeReports()) Log::Write(report.level, report.text);
    writer->Push(std::move(change));
}

void PreferencesStore::Impl::Put(std::string_view key, Value value) {
    const auto it = values.find(key);
    std::string replaced;
    if (it != values.end() && it->second.index() != value.index()) {
        replaced = TypeName(it->second);
    } else if (const auto mismatched = mismatchedKeys.find(key); mismatched != mismatchedKeys.end()) {
        replaced = "a value that did not match its type";
        mismatchedKeys.erase(mismatched);
    }
    Push({StoreWriter::Change::Kind::Store, std::string(key), value, !replaced.empty()});
    if (!replaced.empty() && writer) {
        LogWarning("prefs: \"", key, "\" held ", replaced, " and now holds ", TypeName(value),
                   "; the old value is kept in the table prefs_replaced of ", path);
    }
    if (it != values.end()) {
        it->second = std::move(value);
    } else {
        values.emplace(std::string(key), std::move(value));
    }
}

void PreferencesStore::Impl::Erase(std::string_view key) {
    Push({StoreWriter::Change::Kind::Remove, std::string(key), {}, false});
    if (const auto it = values.find(key); it != values.end()) values.erase(it);
}

void PreferencesStore::Impl::EraseAll() {
    Push({StoreWriter::Change::Kind::RemoveAll, {}, {}, false});
    values.clear();
}

void PreferencesStore::Impl::Fill(Mirror rows) {
    for (auto& [key, value] : rows) Push({StoreWriter::Change::Kind::Store, key, value, false});
    values = std::move(rows);
}

void PreferencesStore::Impl::Checkpoint() {
    if (!writer) return;
    writer->Checkpoint();
    for (StoreWriter::Report& report : writer->TakeReports()) Log::Write(report.level, report.text);
}

PreferencesStore::PreferencesStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PreferencesStore::~PreferencesStore() {
    impl_->Checkpoint();
    if (!impl_->IsSaved()) {
        LogError("prefs: ", impl_->path, " is closed with ", impl_->values.size(),
                 " value(s) that could not be saved");
    }
}

std::unique_ptr<PreferencesStore> PreferencesStore::InMemory() {
    return std::unique_ptr<PreferencesStore>(new PreferencesStore(Impl::Memory({})));
}

std::unique_ptr<PreferencesStore> PreferencesStore::Open(const std::string& path) {
    auto wrap = [](std::unique_ptr<Impl> impl) {
        return std::unique_ptr<PreferencesStore>(new PreferencesStore(std::move(impl)));
    };
    ReportEmptyFile(path);
    StoreLock lock = StoreLock::Acquire(path);
    if (lock.GetState() == StoreLock::State::InUse)
        return wrap(Impl::ReadOnlyView(path, "another running copy of the game uses it"));
    OpenFailure failure;
    if (std::unique_ptr<Impl> impl = Impl::Connect(path, Access::ReadWrite, failure)) {
        impl->lock = std::move(lock);
        return wrap(std::move(impl));
    }
    if (failure.kind != OpenFailure::Damaged) return wrap(Impl::ReadOnlyView(path, failure.reason));

    Mirror rows = Salvage(path);
    const size_t salvaged = rows.size();
    const std::string aside = MoveAside(path);
    if (aside.empty()) {
        LogError("prefs: ", path, " is unusable (", failure.reason, ") and stays where it is; ", salvaged,
                 " value(s) read from it are kept in memory for this run and will not be saved");
        return wrap(Impl::Memory(std::move(rows)));
    }
    LogError("prefs: ", path, " is damaged (", failure.reason, "); moved it to ", aside,
             " and started a fresh store with ", salvaged, " value(s) read from it");

    std::unique_ptr<Impl> fresh = Impl::Connect(path, Access::ReadWrite, failure);
    if (!fresh) {
        LogError("prefs: cannot create a fresh store at ", path, " (", failure.reason,
                 "); preferences are kept in memory for this run and will not be saved");
        return wrap(Impl::Memory(std::move(rows)));
    }
    fresh->lock = std::move(lock);
    fresh->Fill(std::move(rows));
    return wrap(std::move(fresh));
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    return impl_->Get(key, defaultValue);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    return impl_->Get(key, defaultValue);
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
    return impl_->Get(key, std::string(defaultValue));
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    impl_->Put(key, value);
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    // SQLite would store NaN as NULL; a non-finite balance or timer is a bug upstream, not progress.
    if (!std::isfinite(value)) {
        LogError("prefs: refused to store ", value, " under \"", key, "\"; the previous value is kept");
        return;
    }
    impl_->Put(key, value);
}

void PreferencesStore::SetString(std::string_view key, std::string_view value) {
    impl_->Put(key, std::string(value));
}

bool PreferencesStore::HasKey(std::string_view key) const {
    return impl_->values.contains(key);
}
void PreferencesStore::DeleteKey(std::string_view key) {
    impl_->Erase(key);
}
void PreferencesStore::DeleteAll() {
    impl_->EraseAll();
}
std::vector<PreferencesStore::Entry> PreferencesStore::Entries() const {
    std::vector<Entry> entries;
    entries.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) entries.push_back({key, value});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    return entries;
}
void PreferencesStore::SetEntries(const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) {
        if (const float* f = std::get_if<float>(&entry.value)) {
            SetFloat(entry.key, *f);
        } else {
            impl_->Put(entry.key, entry.value);
        }
    }
}
void PreferencesStore::Checkpoint() {
    impl_->Checkpoint();
}
const std::string& PreferencesStore::Path() const {
    return impl_->path;
}
bool PreferencesStore::IsPersistent() const {
    return impl_->persistent;
}

namespace {
std::unique_ptr<PreferencesStore>& Installed() {
    static std::unique_ptr<PreferencesStore> store;
    return store;
}
}  // namespace

PreferencesStore& Prefs::Store() {
    std::unique_ptr<PreferencesStore>& store = Installed();
    if (!store) {
        LogWarning("prefs: no store installed; using one in memory, nothing will be saved");
        store = PreferencesStore::InMemory();
    }
    return *store;
}

void Prefs::Install(std::unique_ptr<PreferencesStore> store) {
    Installed() = std::move(store);
}

}  // namespace engine
