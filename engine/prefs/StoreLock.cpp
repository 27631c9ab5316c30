#include "engine/prefs/StoreLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

StoreLock StoreLock::Acquire(const std::string& storePath) {
    const std::string lockPath = storePath + ".lock";
    // A lock of its own file rather than of the store: closing any descriptor of the store would drop
    // SQLite's own locks.
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {fd, State::Held};
    const State state = errno == EWOULDBLOCK ? State::InUse : State::Unavailable;
    ::close(fd);
    return {-1, state};
}

StoreLock::StoreLock(StoreLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), state_(std::exchange(other.state_, State::Unavailable)) {}

StoreLock& StoreLock::operator=(StoreLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Unavailable);
    }
    return *this;
}

StoreLock::~StoreLock() {
    Release();
}

void StoreLock::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
