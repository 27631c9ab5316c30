#pragma once
// Commits a store's changes to its file on a thread and in the order they were made, so that no
// game write waits for the disk; the write-ahead log is folded into the main file there as well,
// whenever it passes a size and after every calm point (level unloaded, pause, quit). At a calm
// point the game waits in Checkpoint() only for the commit of what it changed, which then survives
// the game being killed; the fold that follows runs while the game plays on.
//
// A commit that fails (disk full, file locked) leaves the file behind; the next commit or
// checkpoint rewrites the whole table from the values as they should be. What the thread has to
// say is kept for the game's thread to log, since the log's sinks belong to that thread.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/SqliteHandles.h"

namespace engine {

class StoreWriter {
public:
    using Values = std::map<std::string, PreferencesStore::Value, std::less<>>;
    using Keys = std::set<std::string, std::less<>>;

    struct Change {
        enum class Kind : uint8_t { Store, Remove, RemoveAll };
        Kind kind = Kind::Store;
        std::string key;
        PreferencesStore::Value value;
        // The row holds a value of another type (or one that did not decode): keep it in prefs_replaced.
        bool copyAside = false;
    };
    struct Report {
        LogLevel level;
        std::string text;
    };

    // Takes over `db`, a checked store in WAL mode whose table holds `values`, plus the rows of
    // `mismatched` that did not decode. Null, leaving `db` with the caller, when the statements
    // cannot be prepared.
    static std::unique_ptr<StoreWriter> Start(Connection& db, std::string path, bool persistent,
                                              Values values, Keys mismatched);
    // Commits what is queued, then stops.
    ~StoreWriter();
    StoreWriter(const StoreWriter&) = delete;
    StoreWriter& operator=(const StoreWriter&) = delete;

    // Queues a change; never waits for the disk.
    void Push(Change change);
    // Commits every change pushed so far, retrying a rewrite the file lags behind, and returns once
    // that is done; the log is folded into the main file after that, on the writer's thread. Waits
    // for a fold still running from before.
    void Checkpoint();
    // What went wrong (or right again) since the last call, oldest first.
    std::vector<Report> TakeReports();
    // The file lags behind the values: the last commit failed and no rewrite has made it good.
    bool IsBehind() const;

private:
    struct Statements {
        Statement upsert;
        Statement copyAside;
        Statement remove;
        Statement removeAll;
    };

    StoreWriter(Connection db, Statements statements, std::string path, bool persistent, Values values,
                Keys mismatched);
    void Run();
    // Everything below runs on the writer's thread only.
    void Commit(const std::deque<Change>& batch);
    bool Apply(const Change& change);
    bool Upsert(const std::string& key, const PreferencesStore::Value& value);
    bool CopyAside(const std::string& key, int type, const char* storage);
    // Rewrites the table when an earlier commit failed.
    void CatchUp();
    bool Rewrite();
    void FoldLog();
    void Say(LogLevel level, std::string text);

    Connection db_;
    Statements statements_;  // after the connection, so that they are finalized before it closes
    std::string path_;
    bool persistent_;
    // What the file should hold, with every change applied whether or not its commit went through.
    Values values_;
    // Rows in the file that did not decode: copied aside before anything replaces them.
    Keys mismatched_;
    bool unsaved_ = false;
    int logPages_ = 0;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<Change> queue_;  // grows without moving what it holds
    std::vector<Report> reports_;
    uint64_t checkpointsAsked_ = 0;
    uint64_t checkpointsDone_ = 0;
    bool behind_ = false;  // unsaved_, as the game's thread may read it
    bool stopping_ = false;
    std::thread thread_;  // last, so that it starts once everything above is ready
};

}  // namespace engine
