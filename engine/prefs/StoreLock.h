#pragma once
// Keeps a second running copy of the game off a save the first one writes: an advisory lock on
// "<store>.lock", held while the store is open. The system drops it when the process ends, however
// it ends, so a crash never leaves the save locked.
#include <string>

namespace engine {

class StoreLock {
public:
    enum class State {
        Held,         // this process may write the store
        InUse,        // another process holds it
        Unavailable,  // no lock file can be made (a read-only or missing folder); nothing to guard
    };

    static StoreLock Acquire(const std::string& storePath);

    StoreLock() = default;
    StoreLock(StoreLock&& other) noexcept;
    StoreLock& operator=(StoreLock&& other) noexcept;
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;
    ~StoreLock();

    State GetState() const { return state_; }

private:
    StoreLock(int fd, State state) : fd_(fd), state_(state) {}
    void Release();

    int fd_ = -1;
    State state_ = State::Unavailable;
};

}  // namespace engine
