/*
 * Applies queued changes to the prefs table on one thread. Push and Checkpoint only touch the
 * queue and the ticket counters under the mutex; Run takes the whole queue as a batch, commits it
 * in one transaction with the mutex released, then publishes the result and wakes those waiting.
 * The connection, statements, values_, mismatched_ and unsaved_ belong to the writer's thread once
 * it starts and need no lock. After a failed commit, single changes are no longer applied: the
 * table is rewritten from values_ until one rewrite succeeds.
 */
#include "engine/prefs/StoreWriter.h"

#include <sqlite3.h>

#include <utility>
#include <variant>

namespace engine {
namespace {

using Value = PreferencesStore::Value;

// The log grows by a page or so per commit; past this many (about 1 MB) it is folded in and cut back.
constexpr int LogPagesBeforeCheckpoint = 1000;

// Told the log's size in pages after every commit.
int OnLogCommit(void* pages, sqlite3*, const char*, int logPages) {
    *static_cast<int*>(pages) = logPages;
    // Any other result would be reported as an error of the statement that committed, although its
    // commit stands.
    return SQLITE_OK;
}

// SQLite keeps the pointer without copying, so the key must outlive the step; engine::Run clears
// the binding afterwards.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// SQLite's name of the storage class a value is kept in, as typeof() gives it.
const char* StorageName(const Value& value) {
    // In the order of the variant's alternatives, since the index picks the name; the same index
    // is stored in the type column.
    static const char* const names[] = {"integer", "real", "text"};
    return names[value.index()];
}

const char* ActionName(StoreWriter::Change::Kind kind) {
    switch (kind) {
        case StoreWriter::Change::Kind::Store:
            return "store";
        case StoreWriter::Change::Kind::Remove:
            return "remove";
        case StoreWriter::Change::Kind::RemoveAll:
            break;
    }
    return "remove every key";
}

}  // namespace

// The connection is moved out of `db` only after all four statements compile, which is what leaves
// it with the caller on failure.
std::unique_ptr<StoreWriter> StoreWriter::Start(Connection& db, std::string path, bool persistent,
                                                Values values, Keys mismatched) {
    auto prepare = [&](const char* sql) { return Prepare(db.get(), sql, SQLITE_PREPARE_PERSISTENT); };
    Statements statements{
        prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
                " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
        // Copies the row of a key aside unless it already holds a faithful value of the type about
        // to be written.
        prepare("INSERT INTO prefs_replaced(key, type, value, replacedAt)"
                " SELECT key, type, value, datetime('now') FROM prefs WHERE key = ?1 AND NOT (type = ?2 AND"
                " typeof(value) = ?3)"),
        prepare("DELETE FROM prefs WHERE key = ?1"),
        prepare("DELETE FROM prefs"),
    };
    if (!statements.upsert || !statements.copyAside || !statements.remove || !statements.removeAll)
        return nullptr;
    return std::unique_ptr<StoreWriter>(new StoreWriter(std::move(db), std::move(statements), std::move(path),
                                                        persistent, std::move(values),
                                                        std::move(mismatched)));
}

StoreWriter::StoreWriter(Connection db, Statements statements, std::string path, bool persistent,
                         Values values, Keys mismatched)
    : db_(std::move(db)),
      statements_(std::move(statements)),
      path_(std::move(path)),
      persistent_(persistent),
      values_(std::move(values)),
      mismatched_(std::move(mismatched)) {
    // Replaces SQLite's automatic checkpoint, which uses the same hook, so folding is left to
    // FoldLog. The hook holds the address of logPages_ and is set before the thread can commit.
    sqlite3_wal_hook(db_.get(), OnLogCommit, &logPages_);
    thread_ = std::thread([this] { Run(); });
}

StoreWriter::~StoreWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void StoreWriter::Push(Change change) {
    bool idle;
    {
        std::lock_guard lock(mutex_);
        // Changes already queued mean the writer was woken and takes this one with them.
        idle = queue_.empty();
        queue_.push_back(std::move(change));
    }
    if (idle) wake_.notify_one();
}

// Each call draws a ticket and waits until the writer has finished a pass that began after it was
// drawn. The wait releases the mutex, without which the writer could not take the queue. It also
// returns when the commit failed; IsBehind() tells the difference.
void StoreWriter::Checkpoint() {
    std::unique_lock lock(mutex_);
    const uint64_t ticket = ++checkpointsAsked_;
    wake_.notify_one();
    done_.wait(lock, [&] { return checkpointsDone_ >= ticket; });
}

std::vector<StoreWriter::Report> StoreWriter::TakeReports() {
    std::lock_guard lock(mutex_);
    return std::exchange(reports_, {});
}

bool StoreWriter::IsBehind() const {
    std::lock_guard lock(mutex_);
    return behind_;
}

void StoreWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock,
                   [this] { return !queue_.empty() || checkpointsAsked_ > checkpointsDone_ || stopping_; });
        // Stopping alone does not end the loop: queued changes and open tickets are served first,
        // so the destructor's join waits for the last commit.
        if (queue_.empty() && checkpointsAsked_ == checkpointsDone_) return;  // stopping, nothing left
        const std::deque<Change> batch = std::exchange(queue_, {});
        // Read together with the queue, so the pass answers only for tickets whose changes it
        // took. If ticket 4 is drawn while the pass for ticket 3 commits, checkpointsDone_ becomes
        // 3 and another pass serves 4.
        const uint64_t asked = checkpointsAsked_;
        const bool calm = asked > checkpointsDone_;
        // Commit, CatchUp and FoldLog may call Say, which locks the same mutex; holding it here
        // would deadlock, and would make Push wait for the disk.
        lock.unlock();

        if (!batch.empty()) Commit(batch);
        if (calm) CatchUp();
        // Committed is enough for a calm point: a killed game loses nothing the log holds. The game
        // goes on at once, and the log is folded in (and synced) while it plays.
        lock.lock();
        behind_ = unsaved_;
        checkpointsDone_ = asked;
        done_.notify_all();
        if (calm || logPages_ >= LogPagesBeforeCheckpoint) {
            lock.unlock();
            FoldLog();
            lock.lock();
        }
    }
}

void StoreWriter::Commit(const std::deque<Change>& batch) {
    // values_ takes the batch before the file is touched, so a rewrite after a failure already
    // includes it.
    for (const Change& change : batch) {
        switch (change.kind) {
            case Change::Kind::Store:
                values_.insert_or_assign(change.key, change.value);
                break;
            case Change::Kind::Remove:
                if (const auto it = values_.find(change.key); it != values_.end()) values_.erase(it);
                break;
            case Change::Kind::RemoveAll:
                values_.clear();
                break;
        }
    }
    if (unsaved_) {
        // The rewrite stores the batch too, as part of values_; applying it singly would build on
        // a table that lacks earlier changes.
        CatchUp();
        return;
    }
    sqlite3* db = db_.get();
    // Takes the write lock at once, so a locked file fails here before any row is changed.
    bool ok = Exec(db, "BEGIN IMMEDIATE");
    for (auto it = batch.begin(); ok && it != batch.end(); ++it) ok = Apply(*it);
    if (ok && Exec(db, "COMMIT")) {
        // The old row is now in prefs_replaced and the new one decodes, so a later rewrite need
        // not copy it again.
        for (const Change& change : batch)
            if (change.copyAside) mismatched_.erase(change.key);
        return;
    }
    // Read before the rollback, which would overwrite the connection's last error.
    const std::string failure = ErrorText(db);
    Exec(db, "ROLLBACK");
    // Set only here, and later batches go through CatchUp, which stays silent on failure; a
    // lasting fault is therefore reported once.
    unsaved_ = true;
    const Change& first = batch.front();
    const std::string quoted = first.key.empty() ? std::string() : Concat(" \"", first.key, "\"");
    Say(LogLevel::Error,
        Concat("prefs: could not ", ActionName(first.kind), quoted, " in ", path_, " (", failure,
               "); the value is kept for this run and saved again with the next write"));
}

bool StoreWriter::Apply(const Change& change) {
    sqlite3_stmt* remove = statements_.remove.get();
    switch (change.kind) {
        case Change::Kind::Store:
            // The copy must precede the upsert, which overwrites the row it reads. For an int
            // replacing a stored 1.5, type 0 and "integer" do not match the row's 1 and "real", so
            // the row is copied. Both run in the batch's transaction and roll back together.
            return (!change.copyAside || CopyAside(change.key, static_cast<int>(change.value.index()),
                                                   StorageName(change.value))) &&
                   Upsert(change.key, change.value);
        case Change::Kind::Remove:
            BindKey(remove, change.key);
            return engine::Run(remove);
        case Change::Kind::RemoveAll:
            break;
    }
    return engine::Run(statements_.removeAll.get());
}

bool StoreWriter::Upsert(const std::string& key, const Value& value) {
    sqlite3_stmt* stmt = statements_.upsert.get();
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(value.index()));
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(stmt, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_double(stmt, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
    }
    return engine::Run(stmt);
}

bool StoreWriter::CopyAside(const std::string& key, int type, const char* storage) {
    sqlite3_stmt* stmt = statements_.copyAside.get();
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, type);
    sqlite3_bind_text(stmt, 3, storage, -1, SQLITE_STATIC);
    return engine::Run(stmt);
}

void StoreWriter::CatchUp() {
    if (unsaved_ && Rewrite())
        Say(LogLevel::Info, Concat("prefs: ", path_, " accepts writes again; the unsaved values are stored"));
}

bool StoreWriter::Rewrite() {
    sqlite3* db = db_.get();
    if (!Exec(db, "BEGIN IMMEDIATE")) return false;
    // First every row that is replaced by a value of another type, or dropped without having been read.
    bool ok = true;
    // Offers every key, but the statement's own condition copies just the rows whose type or
    // storage differs; a matching or absent row adds nothing.
    for (auto it = values_.begin(); ok && it != values_.end(); ++it)
        ok = CopyAside(it->first, static_cast<int>(it->second.index()), StorageName(it->second));
    // Keys that have a value were handled above. Type -1 is not the index of any value, so these
    // rows are copied whatever type they claim.
    for (auto it = mismatched_.begin(); ok && it != mismatched_.end(); ++it)
        if (!values_.contains(*it)) ok = CopyAside(*it, -1, "");
    ok = ok && engine::Run(statements_.removeAll.get());
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = Upsert(it->first, it->second);
    if (ok && Exec(db, "COMMIT")) {
        unsaved_ = false;
        mismatched_.clear();
        return true;
    }
    // Brings back the old rows and drops the copies; unsaved_ and mismatched_ stay as they were,
    // so the next attempt starts over completely.
    Exec(db, "ROLLBACK");
    return false;
}

void StoreWriter::FoldLog() {
    if (!persistent_) return;
    // The only writer of the file, so this waits for nobody; a reader elsewhere only keeps the log from
    // being cut back.
    sqlite3* db = db_.get();
    // Truncating needs readers to be off the log. When one is in the way, the passive mode folds
    // what it can without waiting.
    int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc == SQLITE_BUSY)
        rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        // The next commit's hook sets the true size again, even if a passive fold left pages
        // behind. After a failure the count stays, so a log past the limit is tried again after
        // the next batch.
        logPages_ = 0;
        return;
    }
    Say(LogLevel::Warning, Concat("prefs: checkpoint of ", path_, " failed: ", ErrorText(db)));
}

void StoreWriter::Say(LogLevel level, std::string text) {
    std::lock_guard lock(mutex_);
    reports_.push_back({level, std::move(text)});
}

}  // namespace engine
