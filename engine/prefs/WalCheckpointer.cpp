/*
 * Folds a database's write-ahead log into its main file on a thread with a connection of its own.
 * Start raises busy_ and wakes the thread; Run checkpoints with the mutex released, stores any
 * error, lowers busy_ and wakes Wait. The error stays until TakeError collects it.
 */
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int BusyAttempts = 20;
constexpr std::chrono::microseconds BusyPause{200};

}  // namespace

void WalCheckpointer::ConnectionCloser::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

std::unique_ptr<WalCheckpointer> WalCheckpointer::Open(const std::string& path) {
    if (!sqlite3_threadsafe()) {
        LogWarning("prefs: SQLite is built without threads; ", path, " is checkpointed on the game's thread");
        return nullptr;
    }
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Owned before the result is checked, because a failed open can still hand back a connection
    // that must be closed.
    std::unique_ptr<sqlite3, ConnectionCloser> db(raw);
    // The same durability as the store's own connection: the log is synced before it is folded in,
    // and the main file before the log starts again.
    if (rc != SQLITE_OK ||
        sqlite3_exec(raw, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        LogWarning("prefs: no background checkpoints for ", path, " (",
                   raw ? sqlite3_errmsg(raw) : "out of memory", "); it is checkpointed on the game's thread");
        return nullptr;
    }
    sqlite3_wal_autocheckpoint(raw, 0);
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db.release()));
}

WalCheckpointer::WalCheckpointer(sqlite3* db) : db_(db), thread_([this] { Run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

// A request made while one is pending or running is dropped, not queued; commits made during that
// run may need another Start.
void WalCheckpointer::Start() {
    {
        std::lock_guard lock(mutex_);
        if (busy_) return;
        busy_ = true;
    }
    wake_.notify_one();
}

void WalCheckpointer::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !busy_; });
}

std::string WalCheckpointer::TakeError() {
    std::lock_guard lock(mutex_);
    return std::exchange(error_, {});
}

void WalCheckpointer::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return busy_ || stopping_; });
        // busy_ is tested rather than stopping_, so a fold already asked for is finished before
        // the thread ends.
        if (!busy_) return;
        lock.unlock();
        // Busy only while a commit is writing the log's index; that lasts microseconds.
        int rc = SQLITE_BUSY;
        // At most 20 tries with 19 pauses of 200 microseconds, about 4 ms of sleeping, before busy
        // counts as a failure.
        for (int attempt = 0; attempt < BusyAttempts && rc == SQLITE_BUSY; ++attempt) {
            if (attempt > 0) std::this_thread::sleep_for(BusyPause);
            rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        }
        std::string failure;
        if (rc != SQLITE_OK)
            failure = Concat("background checkpoint failed (", sqlite3_errmsg(db_.get()), ")");
        lock.lock();
        // A later success does not clear an earlier error; a later failure replaces it.
        if (!failure.empty()) error_ = std::move(failure);
        busy_ = false;
        idle_.notify_all();
    }
}

}  // namespace engine
