#pragma once
// Folds a store's write-ahead log into its main file on a thread and a connection of its own, so that
// no game write waits for the disk. A passive checkpoint never takes the write lock: the store goes
// on committing while it runs, and the first commit after a pass that caught up starts the log again
// from its beginning.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace engine {

class WalCheckpointer {
public:
    // Opens its own connection to the store at `path`; null (with the reason logged) when it cannot,
    // and the store then checkpoints by itself.
    static std::unique_ptr<WalCheckpointer> Open(const std::string& path);
    // Finishes the running pass.
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    // Starts a pass unless one is running.
    void Start();
    // Returns once no pass is running.
    void Wait();
    // What went wrong in the passes since the last call; empty when nothing did.
    std::string TakeError();

private:
    struct ConnectionCloser {
        void operator()(sqlite3* db) const;
    };

    explicit WalCheckpointer(sqlite3* db);
    void Run();

    std::unique_ptr<sqlite3, ConnectionCloser> db_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    bool busy_ = false;  // a pass was asked for or runs
    bool stopping_ = false;
    std::string error_;
    std::thread thread_;  // last, so that it starts once everything above is ready
};

}  // namespace engine
